/*
 * Reads a heading's text from its element's "content", leaving colour and font size at their
 * defaults.
 */
#include "data/help/HelpItemTitle.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/RecordReader.h"

HelpItemTitle::~HelpItemTitle()
{
    RecordReader::drop(&m_text);
}

bool HelpItemTitle::initWithXml(const TiXmlElement* element)
{
    return RecordReader::readText(element, "content", &m_text) || RecordReader::failed("Help");
}
