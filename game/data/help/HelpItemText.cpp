/*
 * Reads a paragraph's text from the "content" of its element and drops it on destruction.
 */
#include "data/help/HelpItemText.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/RecordReader.h"

HelpItemText::~HelpItemText()
{
    RecordReader::drop(&m_text);
}

bool HelpItemText::initWithXml(const TiXmlElement* element)
{
    return RecordReader::readText(element, "content", &m_text) || RecordReader::failed("Help");
}
