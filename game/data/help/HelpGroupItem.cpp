/*
 * Reads a topic's name and file name, stopping at the first one missing, and drops both strings
 * when the topic is destroyed.
 */
#include "data/help/HelpGroupItem.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/RecordReader.h"

HelpGroupItem::~HelpGroupItem()
{
    RecordReader::drop(&m_name);
    RecordReader::drop(&m_file);
}

bool HelpGroupItem::initWithXml(const TiXmlElement* element)
{
    return (RecordReader::readText(element, "name", &m_name) &&
            RecordReader::readText(element, "file", &m_file)) ||
           RecordReader::failed("HelpGroupItem");
}
