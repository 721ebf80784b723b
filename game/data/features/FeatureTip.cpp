/*
 * Reads a tip's text, position and optional pointer from XML, and owns the text and pointer until
 * it is destroyed.
 */
#include "data/features/FeatureTip.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/features/FeaturePointer.h"

FeatureTip::~FeatureTip()
{
    RecordReader::drop(&m_text);
    RecordReader::drop(&m_pointer);
}

bool FeatureTip::initWithXml(const TiXmlElement* element)
{
    constexpr const char* kLogText = "FeatureTip";
    if (!RecordReader::readText(element, "text", &m_text) ||
        !RecordReader::queryFloatAttribute(element, "pos_x", &m_posX) ||
        !RecordReader::queryFloatAttribute(element, "pos_y", &m_posY)) {
        return RecordReader::failed(kLogText);
    }
    for (const TiXmlElement* child = element->FirstChildElement("feature_pointer"); child != nullptr;
         child = child->NextSiblingElement("feature_pointer")) {
        auto* pointer = new FeaturePointer();
        if (!pointer->initWithXml(child)) {
            // Not stored in m_pointer yet, so it must be released here; a pointer from an earlier
            // child stays until the destructor.
            pointer->release();
            return RecordReader::failed(kLogText);
        }
        RecordReader::drop(&m_pointer);
        // Takes over the reference from new, so no retain or release follows.
        m_pointer = pointer;
    }
    return true;
}
