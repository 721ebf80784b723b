/*
 * Reads a pointer's position from XML; failed() runs only when one of the two reads returns false.
 */
#include "data/features/FeaturePointer.h"

#include <tinyxml.h>

#include "data/RecordReader.h"

bool FeaturePointer::initWithXml(const TiXmlElement* element)
{
    return (RecordReader::queryFloatAttribute(element, "pos_x", &m_posX) &&
            RecordReader::queryFloatAttribute(element, "pos_y", &m_posY)) ||
           RecordReader::failed("FeaturePointer");
}
