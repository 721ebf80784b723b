#pragma once

#include <initializer_list>

#include "data/DataLoaders.h"
#include "data/chat/BanWordCache.h"
#include "data/BoostCache.h"
#include "data/city/BuildingCache.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/chat/ChatChannelCache.h"
#include "data/quests/DailyRewardCache.h"
#include "data/quests/EventCache.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/GameData.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraftCache.h"
#include "data/help/HelpGroupCache.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillGraphCache.h"
#include "data/items/ItemCache.h"
#include "data/map/MapLairCache.h"
#include "data/city/PrisonerParam.h"
#include "data/quests/QuestGroupCache.h"
#include "data/RandomNameCache.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchGraphCache.h"
#include "data/items/ScrollCache.h"
#include "data/ServerInfoCache.h"
#include "data/items/Shop.h"
#include "data/StringResCache.h"
#include "data/troops/TroopCache.h"
#include "data/VIPCache.h"
#include "data/city/WonderParam.h"
#include "engine.h"
#include "framework/AppDelegate.h"
#include "framework/MICanLoad.h"
#include "framework/PlatformParamCache.h"
#include "game/data/DataTestSupport.h"
#include "game/data/KeptDataDocuments.h"

// Empties the loader registry and drops every data cache, so the next test builds its own.
inline void purgeDataCaches()
{
    getDataLoaders()->removeAllObjects();
    PlatformParamCache::purgeSharedCache();
    BanWordCache::purgeSharedBanWordCache();
    BoostCache::purgeSharedBoostCache();
    BuildingCache::purgeSharedBuildingCache();
    CampaignCache::purgeSharedCampaignCache();
    CampaignEnemyCache::purgeSharedCampaignEnemyCache();
    CampaignSkillCache::purgeSharedCampaignSkillCache();
    ChatChannelCache::purgeSharedChatChannelCache();
    DailyRewardCache::purgeSharedDailyRewardCache();
    EventCache::purgeSharedEventCache();
    FeatureUnlockCache::purgeSharedFeatureUnlockCache();
    GameData::purgeSharedGameData();
    GearCache::purgeSharedGearCache();
    GearCraftCache::purgeSharedGearCraftCache();
    HelpGroupCache::purgeSharedHelpGroupCache();
    HeroSkillCache::purgeSharedHeroSkillCache();
    HeroSkillGraphCache::purgeSharedHeroSkillGraphCache();
    ItemCache::purgeSharedItemCache();
    MapLairCache::purgeSharedMapLairCache();
    PrisonerParam::purgeSharedPrisonerParam();
    QuestGroupCache::purgeSharedQuestGroupCache();
    RandomNameCache::purgeSharedRandomNameCache();
    ResearchCache::purgeSharedResearchCache();
    ResearchGraphCache::purgeSharedResearchGraphCache();
    ScrollCache::purgeSharedScrollCache();
    ServerInfoCache::purgeSharedServerInfoCache();
    Shop::purgeSharedShop();
    StringResCache::purgeSharedStringResCache();
    TroopCache::purgeSharedTroopCache();
    VIPCache::purgeSharedVIPCache();
    WonderParam::purgeSharedWonderParam();
}

// Every data cache loaded from the sample bundle, in the loading order, and all of them dropped
// again at the end of the scope. The bundle's search paths stay in place meanwhile. The bundle's
// files are parsed once per process (KeptDataDocuments); each copy builds its caches anew.
class SampleGameData
{
public:
    SampleGameData() : m_documents(DataDocumentSource::install(&KeptDataDocuments::sampleBundle()))
    {
        // The saved accounts live in the writable folder only; a new user has none.
        bundle.download("accounts.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<accounts/>\n");
        registerDataLoaders();
        CCArray* loaders = getDataLoaders();
        for (unsigned int i = 0; i < loaders->count(); ++i) {
            auto* loader = dynamic_cast<MICanLoad*>(loaders->objectAtIndex(i));
            if (loader == nullptr || loader->load() != 1) failed = true;
        }
    }
    ~SampleGameData()
    {
        CCArray* loaders = getDataLoaders();
        for (unsigned int i = 0; i < loaders->count(); ++i) {
            if (auto* loader = dynamic_cast<MICanLoad*>(loaders->objectAtIndex(i))) loader->unload();
        }
        purgeDataCaches();
        DataDocumentSource::install(m_documents);
    }
    SampleGameData(const SampleGameData&) = delete;
    SampleGameData& operator=(const SampleGameData&) = delete;

    // The sample's unlock table without the tip groups of a screen: what a returning player, who
    // has seen them, finds under them.
    static std::string unlockTableWithoutTipsOn(std::initializer_list<int32_t> layerIds)
    {
        std::string table = SampleBundle::sampleFile("feature_unlock.xml");
        for (size_t at = table.find("<feature_tip_group"); at != std::string::npos;) {
            const size_t end = table.find("</feature_tip_group>", at);
            if (end == std::string::npos) break;
            const size_t tagEnd = table.find('>', at);
            bool left = false;
            for (int32_t layerId : layerIds) {
                left = left || table.find("layer_id=\"" + std::to_string(layerId) + "\"", at) < tagEnd;
            }
            if (left) {
                const size_t lineStart = table.rfind('\n', at) + 1;
                table.erase(lineStart, table.find('\n', end) + 1 - lineStart);
                at = table.find("<feature_tip_group", lineStart);
            } else {
                at = table.find("<feature_tip_group", end);
            }
        }
        return table;
    }

    static std::string unlockTableWithoutTipsOn(int32_t layerId) { return unlockTableWithoutTipsOn({layerId}); }

    void leaveOutTipsOn(int32_t layerId) { leaveOutTipsOn({layerId}); }
    // Loads the unlock table without the screens' tip groups.
    void leaveOutTipsOn(std::initializer_list<int32_t> layerIds)
    {
        bundle.download("feature_unlock.xml", unlockTableWithoutTipsOn(layerIds));
        if (FeatureUnlockCache::sharedFeatureUnlockCache()->load() != 1) failed = true;
    }

    SampleBundle bundle;
    // Whether a cache did not load.
    bool failed = false;

private:
    // The source found installed, put back at the end.
    DataDocumentSource* m_documents;
};
