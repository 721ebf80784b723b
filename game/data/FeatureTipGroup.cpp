/*
 * Reads a group of tips together with the condition attached to it, turning the condition's name
 * into a number. The tips array exists from construction on and is released with the group.
 */
#include "data/FeatureTipGroup.h"

#include <cstring>

#include "data/DataXml.h"
#include "data/FeatureTip.h"
#include "framework/MIXml.h"

FeatureTipGroup::FeatureTipGroup() : m_tips(DataXml::newArray()) {}

FeatureTipGroup::~FeatureTipGroup()
{
    m_tips->release();
}

bool FeatureTipGroup::initWithXml(const TiXmlElement* element)
{
    constexpr const char* kLogText = "FeatureTipGroup";
    const char* requirement = nullptr;
    if (!MIXml::queryIntAttribute(element, "id", &m_id) ||
        !MIXml::queryIntAttribute(element, "layer_id", &m_layerId) ||
        (requirement = element->Attribute("requirement_type")) == nullptr ||
        !MIXml::queryIntAttribute(element, "param", &m_param) ||
        !MIXml::queryIntAttribute(element, "sub_param", &m_subParam)) {
        return DataXml::failed(kLogText);
    }
    // An unknown name is stored as -1 and does not fail the group.
    m_requirementType = requirementFromName(requirement);
    return DataXml::readRecords<FeatureTip>(element, "feature_tip", m_tips, kLogText) != 0;
}

int32_t FeatureTipGroup::requirementFromName(const char* name)
{
    static const char* const kNames[] = {"building", "quest", "first_time", "item", "gem"};
    for (int32_t i = 0; name != nullptr && i < 5; ++i) {
        // Codes start at 1 in the order of kNames, so "building" gives 1 and "item", at index 3,
        // gives 4. Reordering the names changes the codes, and the loop bound must match their
        // number.
        if (std::strcmp(name, kNames[i]) == 0) return i + 1;
    }
    return -1;
}
