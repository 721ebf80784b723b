/*
 * Reads a help title's text from the "content" attribute and releases it on destruction.
 */
#include "data/HelpItemTitle.h"

#include "core/CCString.h"
#include "data/DataXml.h"

HelpItemTitle::~HelpItemTitle()
{
    DataXml::drop(&m_text);
}

bool HelpItemTitle::initWithXml(const TiXmlElement* element)
{
    return DataXml::readText(element, "content", &m_text) || DataXml::failed("Help");
}
