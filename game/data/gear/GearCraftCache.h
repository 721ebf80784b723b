#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "data/SharedDataCache.h"
#include "framework/MICanLoad.h"

class CCArray;
class GearCraft;

// The gear crafts of "gear_crafts.xml".
class GearCraftCache : public CCObject, public MICanLoad
{
public:
    static GearCraftCache* sharedGearCraftCache() { return SharedDataCache<GearCraftCache>::get(); }
    static void purgeSharedGearCraftCache() { SharedDataCache<GearCraftCache>::purge(); }

    // 0, logged as "GearCraft failed to init", when the file is missing or not XML (the crafts
    // held before stay) or a record fails (the records before it stay).
    int load() override;
    void unload() override;
    // Null before the first load.
    virtual CCArray* getGearCrafts() const { return m_gearCrafts; }

    // The first craft of the id; null when there is none.
    GearCraft* getGearCraft(int32_t id) const;

protected:
    friend class SharedDataCache<GearCraftCache>;
    GearCraftCache() = default;
    ~GearCraftCache() override;

private:
    CCArray* m_gearCrafts = nullptr;
};
