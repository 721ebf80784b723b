/*
 * Reads a picture's image name from its element, leaving alignment and scale at their defaults.
 */
#include "data/help/HelpItemImage.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/RecordReader.h"

HelpItemImage::~HelpItemImage()
{
    RecordReader::drop(&m_imageName);
}

bool HelpItemImage::initWithXml(const TiXmlElement* element)
{
    return RecordReader::readText(element, "image_name", &m_imageName) || RecordReader::failed("Help");
}
