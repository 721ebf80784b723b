/*
 * Reads a help topic's name and file texts; the first one that can't be read logs the failure.
 */
#include "data/HelpGroupItem.h"

#include "core/CCString.h"
#include "data/DataXml.h"

HelpGroupItem::~HelpGroupItem()
{
    DataXml::drop(&m_name);
    DataXml::drop(&m_file);
}

bool HelpGroupItem::initWithXml(const TiXmlElement* element)
{
    return (DataXml::readText(element, "name", &m_name) && DataXml::readText(element, "file", &m_file)) ||
           DataXml::failed("HelpGroupItem");
}
