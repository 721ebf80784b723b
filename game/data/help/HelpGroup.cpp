/*
 * Reads one group of the help index and links its topics back to it. The group holds its topics,
 * while each topic has only a plain pointer to the group, which the destructor clears.
 */
#include "data/help/HelpGroup.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/help/HelpGroupItem.h"

HelpGroup::HelpGroup() : m_items(RecordReader::newArray()) {}

HelpGroup::~HelpGroup()
{
    RecordReader::drop(&m_name);
    // The topics may outlive the group in someone's hands; they must not point at it then.
    for (unsigned int i = 0; i < m_items->count(); ++i)
        static_cast<HelpGroupItem*>(m_items->objectAtIndex(i))->setGroup(nullptr);
    m_items->release();
}

bool HelpGroup::initWithXml(const TiXmlElement* element)
{
    if (!RecordReader::readText(element, "name", &m_name)) return RecordReader::failed("HelpGroup");
    const unsigned int before = m_items->count();
    const bool read = RecordReader::readChildren<HelpGroupItem>(element, "help_item", m_items, "HelpGroup");
    // Runs even when a topic failed, because those read before it stay in the list and need their
    // group too. With 3 topics held earlier and 2 new ones, only indexes 3 and 4 are set.
    for (unsigned int i = before; i < m_items->count(); ++i)
        static_cast<HelpGroupItem*>(m_items->objectAtIndex(i))->setGroup(this);
    return read;
}
