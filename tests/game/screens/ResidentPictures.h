#pragma once

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraftCache.h"
#include "data/items/ItemCache.h"
#include "data/troops/TroopCache.h"
#include "framework/MIResource.h"
#include "screens/start/LoadingPopupLayer.h"
#include "screens/start/StartLayer.h"

// Loads the images the start-up keeps loaded for the whole run, as the first start screen and the
// loading popup (once the data caches are in) do: resident records in the registry, so that the
// screens' own registrations of them are not loaded again. Those the caches name come from the
// caches loaded now; a file already resident is left as it is. Call again once the data is loaded.
inline void loadResidentPictures()
{
    auto* list = new CCArray();
    list->init();
    for (const char* image : StartLayer::kResidentImages) {
        auto* resource = new MIResource(MIResource::kImage, image, true);
        list->addObject(resource);
        resource->release();
    }
    LoadingPopupLayer::appendResidentFiles(list);
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* resource = static_cast<MIResource*>(list->objectAtIndex(i));
        const char* name = resource->getName()->getCString();
        if (resource->getType() == MIResource::kImage &&
            MIResource::findByName(name, MIResource::residentList()) == nullptr)
            resource->load();
    }
    list->release();
}

// Drops the data caches the resident list reads: reading it with no data loaded made them empty.
inline void dropResidentListCaches()
{
    ItemCache::purgeSharedItemCache();
    GearCache::purgeSharedGearCache();
    GearCraftCache::purgeSharedGearCraftCache();
    GameData::purgeSharedGameData();
    CampaignSkillCache::purgeSharedCampaignSkillCache();
    TroopCache::purgeSharedTroopCache();
}
