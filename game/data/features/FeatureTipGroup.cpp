/*
 * Reads one tip group from XML and decides whether its condition holds right now. The requirement
 * name becomes a number once, while reading, and isTriggered switches on it later, comparing the
 * stored parameters with the caller's value or with live state from FeatureUnlockCache's source.
 * No result is kept between calls, so the answer can change as the player progresses.
 */
#include "data/features/FeatureTipGroup.h"

#include <tinyxml.h>

#include <cstring>

#include "data/RecordReader.h"
#include "data/features/FeatureTip.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/features/FeatureUnlockSource.h"
#include "framework/MIXml.h"

FeatureTipGroup::FeatureTipGroup() : m_tips(RecordReader::newArray()) {}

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
        return RecordReader::failed(kLogText);
    }
    m_requirementType = requirementFromName(requirement);
    return RecordReader::readChildren<FeatureTip>(element, "feature_tip", m_tips, kLogText);
}

int32_t FeatureTipGroup::requirementFromName(const char* name)
{
    static const char* const kNames[] = {"building", "quest", "first_time", "item", "gem"};
    // The position plus one is the Requirement value, so kNames must follow the order of that
    // enum: "item" at index 3 gives 4, kItem. The bound 5 has to change with the table.
    for (int32_t i = 0; name != nullptr && i < 5; ++i) {
        if (std::strcmp(name, kNames[i]) == 0) return i + 1;
    }
    return -1;
}

bool FeatureTipGroup::isTriggered(int32_t layerId, int32_t param, bool skipShown) const
{
    const FeatureUnlockSource* source = FeatureUnlockCache::getSource();
    // Without a current account this check is passed over, so the group can still trigger.
    if (skipShown && source->hasCurrentAccount() && source->isTipShown(m_id)) return false;
    if (layerId != m_layerId) return false;
    switch (m_requirementType) {
        case kBuilding:
            // The level has to be equal, not just reached: with a sub-parameter of 5, a building
            // at level 6 no longer triggers. The >= 0 test stops a missing building (-1) from
            // matching a sub-parameter of -1.
            return source->isPlayerLoaded() && param == m_param && source->getBuildingLevel(param) >= 0 &&
                   source->getBuildingLevel(param) == m_subParam;
        // The caller's param plays no part here; the player's main quest is compared instead.
        case kQuest: {
            int32_t groupType = 0;
            int32_t questId = 0;
            bool completed = false;
            return source->isPlayerLoaded() && source->getMainQuest(&groupType, &questId, &completed) &&
                   groupType == m_param && questId == m_subParam && !completed;
        }
        // A matching layer is enough. Only the skipShown check above keeps this from triggering
        // again on later visits.
        case kFirstTime:
            return true;
        case kItem:
            return param == m_param;
        case kGem:
            return param == m_param && source->isGem(param);
        default:
            return false;
    }
}
