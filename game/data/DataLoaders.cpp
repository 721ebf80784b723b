#include "data/DataLoaders.h"

#include "core/CCArray.h"
#include "data/BoostCache.h"
#include "data/BuildingCache.h"
#include "data/DailyRewardCache.h"
#include "data/GameData.h"
#include "data/ItemCache.h"
#include "data/ResearchCache.h"
#include "data/ResearchGraphCache.h"
#include "data/Shop.h"
#include "data/StringResCache.h"
#include "data/TroopCache.h"
#include "data/VIPCache.h"
#include "framework/AppDelegate.h"
#include "framework/PlatformParamCache.h"
#include "model/AccountCache.h"

namespace {

// The registry holds its own reference to each shared instance, and each instance once.
void add(CCObject* cache, MICanLoad* loader)
{
    if (getDataLoaders()->containsObject(cache)) return;
    cache->retain();
    addDataLoader(loader);
}

template <class T>
void add(T* cache)
{
    add(static_cast<CCObject*>(cache), static_cast<MICanLoad*>(cache));
}

}  // namespace

void registerDataLoaders()
{
    add(PlatformParamCache::sharedCache());        // 1 platform_params.xml
    add(StringResCache::sharedStringResCache());  // 2 stringsRes.xml
    // 3 ServerInfoCache server_list.xml
    add(AccountCache::sharedAccountCache());  // 4 accounts.xml
    add(ItemCache::sharedItemCache());  // 5 items.xml
    add(GameData::sharedGameData());  // 6 gamedata.xml
    add(Shop::sharedShop());  // 7 shop.xml
    add(VIPCache::sharedVIPCache());  // 8 vips.xml
    // 9 ChatChannelCache chat_channels.xml
    // 10 BanWordCache ban_words.xml
    add(DailyRewardCache::sharedDailyRewardCache());  // 11 daily_rewards.xml
    // 12 CampaignSkillCache campaign_skill.xml
    // 13 GearCache gears.xml
    // 14 GearCraftCache gear_crafts.xml
    // 15 RandomNameCache random_name.xml
    // 16 HeroSkillCache hero_skill.xml
    // 17 HeroSkillGraphCache hero_skill_graph.xml
    add(BuildingCache::sharedBuildingCache());  // 18 buildings.xml
    add(ResearchCache::sharedResearchCache());  // 19 researches.xml
    add(TroopCache::sharedTroopCache());  // 20 troops.xml
    // 21 CampaignEnemyCache campaign_enemies.xml
    // 22 CampaignCache campaigns.xml
    // 23 ScrollCache scrolls.xml
    add(BoostCache::sharedBoostCache());  // 24 boosts.xml
    add(ResearchGraphCache::sharedResearchGraphCache());  // 25 research_graph.xml
    // 26 MapLairCache map_lair.xml
    // 27 WonderParam wonder_params.xml
    // 28 PrisonerParam prisoner_param.xml
    // 29 FeatureUnlockCache feature_unlock.xml
    // 30 QuestGroupCache quest.xml
    // 31 HelpGroupCache help_groups.xml
    // 32 EventCache events.xml
}
