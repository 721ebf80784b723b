#pragma once

#include <cstdint>
#include <vector>

#include "core/CCObject.h"
#include "data/SharedDataCache.h"
#include "framework/MICanLoad.h"

class CCArray;
class Gear;

// The gear kinds of "gears.xml" and the gear-wide constants of its root.
class GearCache : public CCObject, public MICanLoad
{
public:
    // Bounds of the root's counts; beyond them the file is refused before anything is allocated.
    static constexpr int32_t kMaxGems = 64;
    static constexpr int32_t kMaxQuality = 1000;

    static GearCache* sharedGearCache() { return SharedDataCache<GearCache>::get(); }
    static void purgeSharedGearCache() { SharedDataCache<GearCache>::purge(); }

    // 0, logged as "Gear failed to init", when the file is missing or not XML, or a root attribute
    // is missing or out of bounds (gem_max 0..kMaxGems, quality_max 2..kMaxQuality, an unlock
    // level per gear type, a rune cost per tier): the cache then keeps what it held. A failing gear
    // ends the load with 0, the gears before it kept.
    int load() override;
    void unload() override;

    virtual int32_t getGemMax() const { return m_gemMax; }
    // At least 2 once loaded; 0 before.
    virtual int32_t getQualityMax() const { return m_qualityMax; }
    // Indexed by gear type: the level building 0 must reach before that slot opens.
    virtual const std::vector<int32_t>& getUnlockLevels() const { return m_unlockLevels; }
    virtual int32_t getUseHeroLevelAlias() const { return m_useHeroLevelAlias; }
    // Indexed by tier - 1.
    virtual const std::vector<int32_t>& getChangeRuneCosts() const { return m_changeRuneCosts; }
    // Null before the first load.
    virtual CCArray* getGears() const { return m_gears; }

    // The first gear of the id; null when there is none.
    Gear* getGear(int32_t id) const;
    // The unlock level of a gear type; 0 for a type the list does not cover.
    int32_t getUnlockLevel(int32_t gearType) const;
    // The rune change cost of a tier; -1 for a tier the list does not cover.
    int32_t getChangeRuneCost(int32_t tier) const;

protected:
    friend class SharedDataCache<GearCache>;
    GearCache() = default;
    ~GearCache() override;

private:
    int32_t m_gemMax = 0;
    int32_t m_qualityMax = 0;
    std::vector<int32_t> m_unlockLevels;
    int32_t m_useHeroLevelAlias = 0;
    std::vector<int32_t> m_changeRuneCosts;
    CCArray* m_gears = nullptr;
};
