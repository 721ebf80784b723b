#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class FeatureTipGroup;
class FeatureUnlockLevel;
class FeatureUnlockSource;

// The building levels at which parts of the game open, and the guided tips with their conditions
// ("feature_unlock.xml").
class FeatureUnlockCache : public CCObject, public MICanLoad
{
public:
    // The tips asking to rate the game, to share it and to bind the account.
    static constexpr int32_t kRateTipId = 100001;
    static constexpr int32_t kShareTipId = 100002;
    static constexpr int32_t kBindAccountTipId = 100003;

    static FeatureUnlockCache* sharedFeatureUnlockCache();
    static void purgeSharedFeatureUnlockCache();

    // 0, logged as "FeatureUnlock failed to init", when the file is missing or not XML (everything
    // stays), a root attribute is missing (no entries are left) or an entry fails (the entries
    // before it stay).
    int load() override;
    void unload() override;
    // The stronghold levels from which the share, rate and bind-account tips may appear.
    virtual int32_t getShareStrongholdLevel() { return m_shareStrongholdLevel; }
    virtual int32_t getRateStrongholdLevel() { return m_rateStrongholdLevel; }
    virtual int32_t getBindAccountStrongholdLevel() { return m_bindAccountStrongholdLevel; }
    // In file order; empty from the start, null after unload.
    virtual CCArray* getFeatureUnlockLevels() { return m_unlockLevels; }
    virtual CCArray* getFeatureTipGroups() { return m_tipGroups; }

    // The entry of that building and level, or null.
    FeatureUnlockLevel* getFeatureUnlockLevel(int32_t buildingId, int32_t level);
    // The first group of that id, or null.
    FeatureTipGroup* getFeatureTipGroup(int32_t id);
    // The first entry that lists the feature, or null.
    FeatureUnlockLevel* findUnlockLevelOf(int32_t feature);

    // Whether the player's building of the first entry listing the feature has reached its level
    // (a building the player lacks is at level 0); true for a feature no entry lists.
    bool isFeatureUnlocked(int32_t feature);
    // The string table's "need_building_level_to_continue" filled with the entry's building name
    // and level, through the checked formatter; "" for a feature no entry lists. An autoreleased
    // string's characters.
    const char* getLockedText(int32_t feature);
    // The first group, in file order, that triggers on the layer with the parameter and has not
    // been shown to the current account; null when none.
    FeatureTipGroup* findTriggeredTipGroup(int32_t layerId, int32_t param);
    // Whether the tip of that id is to be shown on the layer: a group of the file that triggers,
    // or one of the rate, share and bind-account tips once their stronghold level is reached.
    bool shouldShowTip(int32_t layerId, int32_t param, int32_t tipId);

    // What the rules read of the live game (not owned); null puts the game's own back.
    static void setSource(FeatureUnlockSource* source);
    static FeatureUnlockSource* getSource();

protected:
    FeatureUnlockCache();
    ~FeatureUnlockCache() override;

private:
    int32_t m_shareStrongholdLevel = 0;
    int32_t m_rateStrongholdLevel = 0;
    int32_t m_bindAccountStrongholdLevel = 0;
    CCArray* m_unlockLevels;
    CCArray* m_tipGroups;
};
