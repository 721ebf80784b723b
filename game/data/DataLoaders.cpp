#include "data/DataLoaders.h"

#include "core/CCArray.h"
#include "framework/AppDelegate.h"
#include "framework/PlatformParamCache.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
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
    // 5 ItemCache items.xml
    add(GameData::sharedGameData());  // 6 gamedata.xml
    // 7 Shop shop.xml
    // 8 VIPCache vips.xml
    // 9 ChatChannelCache chat_channels.xml
    // 10 BanWordCache ban_words.xml
    // 11 DailyRewardCache daily_rewards.xml
    // 12 CampaignSkillCache campaign_skill.xml
    // 13 GearCache gears.xml
    // 14 GearCraftCache gear_crafts.xml
    // 15 RandomNameCache random_name.xml
    // 16 HeroSkillCache hero_skill.xml
    // 17 HeroSkillGraphCache hero_skill_graph.xml
    // 18 BuildingCache buildings.xml
    // 19 ResearchCache researches.xml
    // 20 TroopCache troops.xml
    // 21 CampaignEnemyCache campaign_enemies.xml
    // 22 CampaignCache campaigns.xml
    // 23 ScrollCache scrolls.xml
    // 24 BoostCache boosts.xml
    // 25 ResearchGraphCache research_graph.xml
    // 26 MapLairCache map_lair.xml
    // 27 WonderParam wonder_params.xml
    // 28 PrisonerParam prisoner_param.xml
    // 29 FeatureUnlockCache feature_unlock.xml
    // 30 QuestGroupCache quest.xml
    // 31 HelpGroupCache help_groups.xml
    // 32 EventCache events.xml
}
