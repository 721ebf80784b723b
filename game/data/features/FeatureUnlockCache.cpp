/*
 * Loads the unlock levels and tip groups of one XML file into two arrays and answers whether a
 * feature is open or a tip is due. Lookups scan the arrays in file order, so the first match wins.
 * Player and account state is read through getSource at the time of each question, not stored
 * here. Both arrays are null after unload, so the scans test for that before they start.
 */
#include "data/features/FeatureUnlockCache.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCString.h"

#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"
#include "data/StringResCache.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlock.h"
#include "data/features/FeatureUnlockLevel.h"
#include "data/features/GameFeatureUnlockSource.h"
#include "framework/MISafeFormat.h"
#include "framework/MIXml.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"

namespace {

FeatureUnlockCache* s_shared = nullptr;

constexpr const char* kLogText = "FeatureUnlock";

// Used through this raw pointer, so an installed source has to stay alive until another one, or
// null, is set.
FeatureUnlockSource* s_source = nullptr;

bool hasText(CCString* text)
{
    return text != nullptr && text->length() > 0;
}

// The stronghold (building 0) level; 0 without one.
int32_t strongholdLevel(const FeatureUnlockSource* source)
{
    const int32_t level = source->getBuildingLevel(0);
    return level < 0 ? 0 : level;
}

}  // namespace

FeatureUnlockCache* FeatureUnlockCache::sharedFeatureUnlockCache()
{
    if (s_shared == nullptr) s_shared = new FeatureUnlockCache();
    return s_shared;
}

// The next call of sharedFeatureUnlockCache builds a new cache with empty arrays, which needs its
// own load.
void FeatureUnlockCache::purgeSharedFeatureUnlockCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

FeatureUnlockCache::FeatureUnlockCache()
    : m_unlockLevels(RecordReader::newArray()), m_tipGroups(RecordReader::newArray())
{
}

FeatureUnlockCache::~FeatureUnlockCache()
{
    unload();
}

int FeatureUnlockCache::load()
{
    auto document = DataDocumentSource::readDocument("feature_unlock.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    // Checked before unload, so a document without a root leaves the current tables in use.
    if (root == nullptr) return RecordReader::failed(kLogText);
    unload();
    // The arrays are null here and are created only after all three levels are read. If one is
    // missing, the lookups find nothing, and isFeatureUnlocked then answers true for every
    // feature.
    if (!MIXml::queryIntAttribute(root, "share_stronghold_level", &m_shareStrongholdLevel) ||
        !MIXml::queryIntAttribute(root, "rate_stronghold_level", &m_rateStrongholdLevel) ||
        !MIXml::queryIntAttribute(root, "bind_account_stronghold_level", &m_bindAccountStrongholdLevel)) {
        return RecordReader::failed(kLogText);
    }
    m_unlockLevels = RecordReader::newArray();
    m_tipGroups = RecordReader::newArray();
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // Stays true for elements of any other name, which are passed over without failing the
        // load.
        bool read = true;
        if (std::strcmp(child->Value(), "feature_unlock_level") == 0) {
            read = RecordReader::readChild<FeatureUnlockLevel>(child, m_unlockLevels);
        } else if (std::strcmp(child->Value(), "feature_tip_group") == 0) {
            read = RecordReader::readChild<FeatureTipGroup>(child, m_tipGroups);
        }
        if (!read) return RecordReader::failed(kLogText);
    }
    return 1;
}

void FeatureUnlockCache::unload()
{
    RecordReader::drop(&m_unlockLevels);
    RecordReader::drop(&m_tipGroups);
}

FeatureUnlockLevel* FeatureUnlockCache::getFeatureUnlockLevel(int32_t buildingId, int32_t level)
{
    if (m_unlockLevels == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_unlockLevels->count(); ++i) {
        auto* entry = static_cast<FeatureUnlockLevel*>(m_unlockLevels->objectAtIndex(i));
        // Both values must be equal: with entries for levels 5 and 10 of a building, asking for
        // level 7 gives null.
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

FeatureUnlockLevel* FeatureUnlockCache::findUnlockLevelOf(int32_t feature)
{
    // Negative numbers are refused because FeatureUnlock keeps an unknown feature name as -1.
    // Without this test, asking for -1, which featureOfBuilding gives for most buildings, could
    // match such an entry and lock something unrelated.
    if (m_unlockLevels == nullptr || feature < 0) return nullptr;
    for (unsigned int i = 0; i < m_unlockLevels->count(); ++i) {
        auto* entry = static_cast<FeatureUnlockLevel*>(m_unlockLevels->objectAtIndex(i));
        CCArray* unlocks = entry->getUnlocks();
        for (unsigned int j = 0; j < unlocks->count(); ++j) {
            if (static_cast<FeatureUnlock*>(unlocks->objectAtIndex(j))->getFeature() == feature) return entry;
        }
    }
    return nullptr;
}

bool FeatureUnlockCache::isFeatureUnlocked(int32_t feature)
{
    FeatureUnlockLevel* entry = findUnlockLevelOf(feature);
    // Also the path for a negative feature number and for tables that are not loaded, so these
    // count as open.
    if (entry == nullptr) return true;
    const int32_t level = getSource()->getBuildingLevel(entry->getBuildingId());
    // A missing building's -1 is raised to 0, so an entry of level 0 is open even without the
    // building. For an entry of level 5, level 4 is still locked and level 5 is open.
    return (level < 0 ? 0 : level) >= entry->getLevel();
}

// The result points into an autoreleased string, so it must be used or copied before the
// autorelease pool is drained. The arguments go in as name, then level, and the table's text has
// to take them in that order.
const char* FeatureUnlockCache::getLockedText(int32_t feature)
{
    FeatureUnlockLevel* entry = findUnlockLevelOf(feature);
    if (entry == nullptr) return "";
    // The text comes from a downloadable table: it is filled only when it takes these values.
    return safeFormatString(getString("need_building_level_to_continue"),
                            getSource()->getBuildingName(entry->getBuildingId()), entry->getLevel())
        ->getCString();
}

FeatureTipGroup* FeatureUnlockCache::findTriggeredTipGroup(int32_t layerId, int32_t param)
{
    if (m_tipGroups == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_tipGroups->count(); ++i) {
        auto* group = static_cast<FeatureTipGroup*>(m_tipGroups->objectAtIndex(i));
        if (group->isTriggered(layerId, param, true)) return group;
    }
    return nullptr;
}

bool FeatureUnlockCache::shouldShowTip(int32_t layerId, int32_t param, int32_t tipId)
{
    // Groups from the file are asked first. A group with the right id that does not trigger does
    // not end the search: a later group of the same id, or the built-in rules below, can still say
    // yes.
    for (unsigned int i = 0; m_tipGroups != nullptr && i < m_tipGroups->count(); ++i) {
        auto* group = static_cast<FeatureTipGroup*>(m_tipGroups->objectAtIndex(i));
        if (group->getId() == tipId && group->isTriggered(layerId, param, true)) return true;
    }
    const FeatureUnlockSource* source = getSource();
    // The three built-in tips need an account, unlike the groups above, which can trigger without
    // one. They also ignore layerId and param.
    if (!source->hasCurrentAccount()) return false;
    const int32_t stronghold = strongholdLevel(source);
    if (tipId == kRateTipId || tipId == kShareTipId) {
        // Rating and sharing follow the same rule, and this flag picks the side of each pair:
        // level reached, tip not shown, a non-empty URL for the platform, and the deed not done
        // yet. With a rate level of 8, a stronghold at 7 gives false whatever the rest says.
        const bool rate = tipId == kRateTipId;
        PlatformParam* platform = PlatformParamCache::sharedCache()->getCurrentParam();
        return stronghold >= (rate ? m_rateStrongholdLevel : m_shareStrongholdLevel) &&
               !source->isTipShown(tipId) && platform != nullptr &&
               hasText(rate ? platform->getRateUrl() : platform->getShareUrl()) &&
               !(rate ? source->isGameRated() : source->isGameShared());
    }
    if (tipId == kBindAccountTipId) {
        // A single bound email is enough to turn this tip off, even if it was never shown.
        return stronghold >= m_bindAccountStrongholdLevel && !source->isTipShown(tipId) &&
               Profile::sharedProfile()->isOwnAccountLogin() && source->getEmailBindCount() == 0;
    }
    return false;
}

void FeatureUnlockCache::setSource(FeatureUnlockSource* source)
{
    s_source = source;
}

// Never null, as the game's own source stands in when none is installed, so callers use the result
// without a test.
FeatureUnlockSource* FeatureUnlockCache::getSource()
{
    return s_source != nullptr ? s_source : GameFeatureUnlockSource::sharedSource();
}
