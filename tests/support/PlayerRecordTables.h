/*
 * Two functions that bracket a run: load() fills twelve process-wide tables through their shared
 * instances, and purge() lets go of the same twelve. Neither keeps state of its own, so the caller
 * has to pair them.
 */
#pragma once

// The data tables a player record's readers look into, loaded from the current bundle, and
// dropped again in the reverse order. Shared by the record tests and the record benchmarks.
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/ResearchCache.h"
#include "data/city/WonderParam.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraftCache.h"
#include "data/items/ItemCache.h"
#include "data/quests/QuestGroupCache.h"
#include "data/troops/TroopCache.h"

namespace PlayerRecordTables {

// The strings go in first and the quest groups last. A table added here needs its purge at the
// mirrored place below.
inline void load()
{
    StringResCache::sharedStringResCache()->load();
    ItemCache::sharedItemCache()->load();
    GameData::sharedGameData()->load();
    CampaignSkillCache::sharedCampaignSkillCache()->load();
    GearCache::sharedGearCache()->load();
    GearCraftCache::sharedGearCraftCache()->load();
    BuildingCache::sharedBuildingCache()->load();
    ResearchCache::sharedResearchCache()->load();
    TroopCache::sharedTroopCache()->load();
    CampaignCache::sharedCampaignCache()->load();
    WonderParam::sharedWonderParam()->load();
    QuestGroupCache::sharedQuestGroupCache()->load();
}

// Starting from the table loaded last means that each one goes while those loaded before it are
// still there.
inline void purge()
{
    QuestGroupCache::purgeSharedQuestGroupCache();
    WonderParam::purgeSharedWonderParam();
    CampaignCache::purgeSharedCampaignCache();
    TroopCache::purgeSharedTroopCache();
    ResearchCache::purgeSharedResearchCache();
    BuildingCache::purgeSharedBuildingCache();
    GearCraftCache::purgeSharedGearCraftCache();
    GearCache::purgeSharedGearCache();
    CampaignSkillCache::purgeSharedCampaignSkillCache();
    GameData::purgeSharedGameData();
    ItemCache::purgeSharedItemCache();
    StringResCache::purgeSharedStringResCache();
}

}  // namespace PlayerRecordTables
