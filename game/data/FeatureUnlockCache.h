#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class FeatureTipGroup;
class FeatureUnlockLevel;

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

    // 0, logged as "FeatureUnlock failed to init", when the file is missing or not XML or a root
    // attribute is missing (everything stays), or an entry fails (the entries before it stay).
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
