/*
 * Reads a position from two float attributes, both required; the first failure ends the reading.
 */
#include "data/FeaturePointer.h"

#include "data/DataXml.h"

bool FeaturePointer::initWithXml(const TiXmlElement* element)
{
    return (DataXml::queryFloatAttribute(element, "pos_x", &m_posX) &&
            DataXml::queryFloatAttribute(element, "pos_y", &m_posY)) ||
           DataXml::failed("FeaturePointer");
}
