/*
 * Reads a guided tip: its text, its position and an optional pointer held as a child element. The
 * tip owns both objects and drops them when destroyed.
 */
#include "data/FeatureTip.h"

#include "core/CCString.h"
#include "data/DataXml.h"
#include "data/FeaturePointer.h"

FeatureTip::~FeatureTip()
{
    DataXml::drop(&m_text);
    DataXml::drop(&m_pointer);
}

bool FeatureTip::initWithXml(const TiXmlElement* element)
{
    constexpr const char* kLogText = "FeatureTip";
    if (!DataXml::readText(element, "text", &m_text) ||
        !DataXml::queryFloatAttribute(element, "pos_x", &m_posX) ||
        !DataXml::queryFloatAttribute(element, "pos_y", &m_posY)) {
        return DataXml::failed(kLogText);
    }
    for (const TiXmlElement* child = element->FirstChildElement("feature_pointer"); child != nullptr;
         child = child->NextSiblingElement("feature_pointer")) {
        auto* pointer = new FeaturePointer();
        if (!pointer->initWithXml(child)) {
            // A pointer that failed was never stored in m_pointer, so it has to be released here.
            pointer->release();
            return DataXml::failed(kLogText);
        }
        // With several children the last one wins; the earlier pointer is dropped before being
        // replaced.
        DataXml::drop(&m_pointer);
        m_pointer = pointer;
    }
    return true;
}
