/*
 * Reads the content text of a help entry and releases it with the entry.
 */
#include "data/HelpItemText.h"

#include "core/CCString.h"
#include "data/DataXml.h"

HelpItemText::~HelpItemText()
{
    DataXml::drop(&m_text);
}

bool HelpItemText::initWithXml(const TiXmlElement* element)
{
    return DataXml::readText(element, "content", &m_text) || DataXml::failed("Help");
}
