#pragma once

// The data tables a player record's readers look into, loaded from the current bundle, and
// dropped again in the reverse order. Shared by the record tests and the record benchmarks.
#include "data/BuildingCache.h"
#include "data/CampaignCache.h"
#include "data/CampaignSkillCache.h"
#include "data/GameData.h"
#include "data/GearCache.h"
#include "data/GearCraftCache.h"
#include "data/ItemCache.h"
#include "data/QuestGroupCache.h"
#include "data/ResearchCache.h"
#include "data/StringResCache.h"
#include "data/TroopCache.h"
#include "data/WonderParam.h"

namespace PlayerRecordTables {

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
