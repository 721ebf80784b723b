/*
 * Reads the image name of a help entry and releases it with the entry.
 */
#include "data/HelpItemImage.h"

#include "core/CCString.h"
#include "data/DataXml.h"

HelpItemImage::~HelpItemImage()
{
    DataXml::drop(&m_imageName);
}

bool HelpItemImage::initWithXml(const TiXmlElement* element)
{
    return DataXml::readText(element, "image_name", &m_imageName) || DataXml::failed("Help");
}
