/*
 * Fills the registry of data loaders with the shared data caches. registerDataLoaders passes each
 * singleton to the template add, which splits it into its CCObject and MICanLoad sides; the other
 * add uses the first for the duplicate check and the reference count and registers the second. The
 * sequence of calls is the load sequence, so a cache has to stand below those its own load reads.
 */
#include "data/DataLoaders.h"

#include "core/CCArray.h"
#include "data/BoostCache.h"
#include "data/GameData.h"
#include "data/RandomNameCache.h"
#include "data/ServerInfoCache.h"
#include "data/StringResCache.h"
#include "data/VIPCache.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/chat/BanWordCache.h"
#include "data/chat/ChatChannelCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/PrisonerParam.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchGraphCache.h"
#include "data/city/WonderParam.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraftCache.h"
#include "data/help/HelpGroupCache.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillGraphCache.h"
#include "data/items/ItemCache.h"
#include "data/items/ScrollCache.h"
#include "data/items/Shop.h"
#include "data/map/MapLairCache.h"
#include "data/quests/DailyRewardCache.h"
#include "data/quests/EventCache.h"
#include "data/quests/QuestGroupCache.h"
#include "data/troops/TroopCache.h"
#include "framework/AppDelegate.h"
#include "framework/PlatformParamCache.h"
#include "model/account/AccountCache.h"

namespace {

// The registry holds its own reference to each shared instance, and each instance once.
void add(CCObject* cache, MICanLoad* loader)
{
    // A repeated registerDataLoaders therefore neither retains nor appends an instance that is
    // still listed.
    if (getDataLoaders()->containsObject(cache)) return;
    // addDataLoader gets just the MICanLoad pointer, so the registry's reference is taken here,
    // through the CCObject side.
    cache->retain();
    addDataLoader(loader);
}

// Both casts start from the concrete type because two base classes can lie at different addresses
// within one object. A class lacking either base does not compile here.
template <class T>
void add(T* cache)
{
    add(static_cast<CCObject*>(cache), static_cast<MICanLoad*>(cache));
}

}  // namespace

void registerDataLoaders()
{
    add(PlatformParamCache::sharedCache());        // 1 platform_params.xml
    // Record readers resolve text keys while they load and store the resulting text, so a cache
    // placed above this one would keep what the lookup gave without the table.
    add(StringResCache::sharedStringResCache());  // 2 stringsRes.xml
    add(ServerInfoCache::sharedServerInfoCache());  // 3 server_list.xml
    add(AccountCache::sharedAccountCache());  // 4 accounts.xml
    // CostItem looks its item up at the moment it is read, so a cache whose records hold item
    // costs belongs below this line.
    add(ItemCache::sharedItemCache());  // 5 items.xml
    add(GameData::sharedGameData());  // 6 gamedata.xml
    add(Shop::sharedShop());  // 7 shop.xml
    add(VIPCache::sharedVIPCache());  // 8 vips.xml
    add(ChatChannelCache::sharedChatChannelCache());  // 9 chat_channels.xml
    add(BanWordCache::sharedBanWordCache());  // 10 ban_words.xml
    add(DailyRewardCache::sharedDailyRewardCache());  // 11 daily_rewards.xml
    add(CampaignSkillCache::sharedCampaignSkillCache());  // 12 campaign_skill.xml
    add(GearCache::sharedGearCache());  // 13 gears.xml
    add(GearCraftCache::sharedGearCraftCache());  // 14 gear_crafts.xml
    add(RandomNameCache::sharedRandomNameCache());  // 15 random_name.xml
    add(HeroSkillCache::sharedHeroSkillCache());  // 16 hero_skill.xml
    add(HeroSkillGraphCache::sharedHeroSkillGraphCache());  // 17 hero_skill_graph.xml
    add(BuildingCache::sharedBuildingCache());  // 18 buildings.xml
    add(ResearchCache::sharedResearchCache());  // 19 researches.xml
    // Effects may be read before this table: a troop unlock is stored as a plain number, and the
    // troop is looked up only when its text is formatted.
    add(TroopCache::sharedTroopCache());  // 20 troops.xml
    add(CampaignEnemyCache::sharedCampaignEnemyCache());  // 21 campaign_enemies.xml
    add(CampaignCache::sharedCampaignCache());  // 22 campaigns.xml
    add(ScrollCache::sharedScrollCache());  // 23 scrolls.xml
    add(BoostCache::sharedBoostCache());  // 24 boosts.xml
    add(ResearchGraphCache::sharedResearchGraphCache());  // 25 research_graph.xml
    add(MapLairCache::sharedMapLairCache());  // 26 map_lair.xml
    add(WonderParam::sharedWonderParam());  // 27 wonder_params.xml
    add(PrisonerParam::sharedPrisonerParam());  // 28 prisoner_param.xml
    add(FeatureUnlockCache::sharedFeatureUnlockCache());  // 29 feature_unlock.xml
    add(QuestGroupCache::sharedQuestGroupCache());  // 30 quest.xml
    add(HelpGroupCache::sharedHelpGroupCache());  // 31 help_groups.xml
    // A new cache can go last only if none of the caches above reads it during its load.
    add(EventCache::sharedEventCache());  // 32 events.xml
}
