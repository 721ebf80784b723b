/*
 * Reads a help group's name and its help_item topics, and keeps each topic's pointer back to the
 * group in step with the group's lifetime.
 */
#include "data/HelpGroup.h"

#include "core/CCString.h"
#include "data/DataXml.h"
#include "data/HelpGroupItem.h"

HelpGroup::HelpGroup() : m_items(DataXml::newArray()) {}

HelpGroup::~HelpGroup()
{
    DataXml::drop(&m_name);
    // The topics may outlive the group in someone's hands; they must not point at it then.
    for (unsigned int i = 0; i < m_items->count(); ++i)
        static_cast<HelpGroupItem*>(m_items->objectAtIndex(i))->setGroup(nullptr);
    m_items->release();
}

bool HelpGroup::initWithXml(const TiXmlElement* element)
{
    if (!DataXml::readText(element, "name", &m_name)) return DataXml::failed("HelpGroup");
    // Topics already in the list are skipped below; only those added by this read get their group
    // set.
    const unsigned int before = m_items->count();
    const int read = DataXml::readRecords<HelpGroupItem>(element, "help_item", m_items, "HelpGroup");
    for (unsigned int i = before; i < m_items->count(); ++i)
        static_cast<HelpGroupItem*>(m_items->objectAtIndex(i))->setGroup(this);
    // Returned after the loop, so topics added before a failed record have their group too.
    return read != 0;
}
