/*
 * Holds the shared tables of building levels that open features and of tip groups, both filled in
 * one pass over the children of a single XML root. Lookups are linear scans in file order and
 * return borrowed entries that the arrays own. A successful start of load replaces both arrays, so
 * entries found earlier must not be kept across load or unload without a reference of their own.
 */
#include "data/FeatureUnlockCache.h"

#include <cstring>

#include "data/DataXml.h"
#include "data/FeatureTipGroup.h"
#include "data/FeatureUnlock.h"
#include "data/FeatureUnlockLevel.h"
#include "framework/MIXml.h"

namespace {

FeatureUnlockCache* s_shared = nullptr;

constexpr const char* kLogText = "FeatureUnlock";

}  // namespace

FeatureUnlockCache* FeatureUnlockCache::sharedFeatureUnlockCache()
{
    if (s_shared == nullptr) s_shared = new FeatureUnlockCache();
    return s_shared;
}

void FeatureUnlockCache::purgeSharedFeatureUnlockCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

FeatureUnlockCache::FeatureUnlockCache()
    : m_unlockLevels(DataXml::newArray()), m_tipGroups(DataXml::newArray())
{
}

FeatureUnlockCache::~FeatureUnlockCache()
{
    unload();
}

int FeatureUnlockCache::load()
{
    auto document = MIXml::readDocument("feature_unlock.xml");
    TiXmlElement* root = MIXml::root(document.get());
    // The root attributes go into locals first, so a failure here returns before any member has
    // changed.
    int32_t share = 0;
    int32_t rate = 0;
    int32_t bindAccount = 0;
    if (root == nullptr || !MIXml::queryIntAttribute(root, "share_stronghold_level", &share) ||
        !MIXml::queryIntAttribute(root, "rate_stronghold_level", &rate) ||
        !MIXml::queryIntAttribute(root, "bind_account_stronghold_level", &bindAccount)) {
        return DataXml::failed(kLogText);
    }
    unload();
    m_shareStrongholdLevel = share;
    m_rateStrongholdLevel = rate;
    m_bindAccountStrongholdLevel = bindAccount;
    // unload has left both pointers null, and appendRecord needs arrays to add to.
    m_unlockLevels = DataXml::newArray();
    m_tipGroups = DataXml::newArray();
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // Stays true for an element with any other name, which is therefore skipped without
        // failing the load.
        bool read = true;
        if (std::strcmp(child->Value(), "feature_unlock_level") == 0) {
            read = DataXml::appendRecord<FeatureUnlockLevel>(child, m_unlockLevels);
        } else if (std::strcmp(child->Value(), "feature_tip_group") == 0) {
            read = DataXml::appendRecord<FeatureTipGroup>(child, m_tipGroups);
        }
        if (!read) return DataXml::failed(kLogText);
    }
    return 1;
}

void FeatureUnlockCache::unload()
{
    DataXml::drop(&m_unlockLevels);
    DataXml::drop(&m_tipGroups);
}

FeatureUnlockLevel* FeatureUnlockCache::getFeatureUnlockLevel(int32_t buildingId, int32_t level)
{
    // The array is null between unload and the next load that gets past the root attributes.
    if (m_unlockLevels == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_unlockLevels->count(); ++i) {
        auto* entry = static_cast<FeatureUnlockLevel*>(m_unlockLevels->objectAtIndex(i));
        if (entry->getBuildingId() == buildingId && entry->getLevel() == level) return entry;
    }
    return nullptr;
}

FeatureTipGroup* FeatureUnlockCache::getFeatureTipGroup(int32_t id)
{
    if (m_tipGroups == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_tipGroups->count(); ++i) {
        auto* group = static_cast<FeatureTipGroup*>(m_tipGroups->objectAtIndex(i));
        if (group->getId() == id) return group;
    }
    return nullptr;
}

// Searches the unlocks inside each entry, unlike the lookup by building and level. A negative
// feature is answered with null before any scan.
FeatureUnlockLevel* FeatureUnlockCache::findUnlockLevelOf(int32_t feature)
{
    if (m_unlockLevels == nullptr || feature < 0) return nullptr;
    for (unsigned int i = 0; i < m_unlockLevels->count(); ++i) {
        auto* entry = static_cast<FeatureUnlockLevel*>(m_unlockLevels->objectAtIndex(i));
        CCArray* unlocks = entry->getUnlocks();
        for (unsigned int j = 0; j < unlocks->count(); ++j) {
            // The result is the entry holding the unlock, not the unlock itself, so the caller can
            // read which building and level are needed.
            if (static_cast<FeatureUnlock*>(unlocks->objectAtIndex(j))->getFeature() == feature) return entry;
        }
    }
    return nullptr;
}
