#pragma once

// Names the sample data and its readers agree on, for tests and benchmarks alike.
namespace SampleDataFiles {

struct CacheFile
{
    const char* cache;
    const char* file;
};

// The registered caches in the order the game loads them, each with the file it reads.
inline constexpr CacheFile kLoadOrder[] = {
    {"PlatformParamCache", "platform_params.xml"},
    {"StringResCache", "stringsRes.xml"},
    {"ServerInfoCache", "server_list.xml"},
    {"AccountCache", "accounts.xml"},
    {"ItemCache", "items.xml"},
    {"GameData", "gamedata.xml"},
    {"Shop", "shop.xml"},
    {"VIPCache", "vips.xml"},
    {"ChatChannelCache", "chat_channels.xml"},
    {"BanWordCache", "ban_words.xml"},
    {"DailyRewardCache", "daily_rewards.xml"},
    {"CampaignSkillCache", "campaign_skill.xml"},
    {"GearCache", "gears.xml"},
    {"GearCraftCache", "gear_crafts.xml"},
    {"RandomNameCache", "random_name.xml"},
    {"HeroSkillCache", "hero_skill.xml"},
    {"HeroSkillGraphCache", "hero_skill_graph.xml"},
    {"BuildingCache", "buildings.xml"},
    {"ResearchCache", "researches.xml"},
    {"TroopCache", "troops.xml"},
    {"CampaignEnemyCache", "campaign_enemies.xml"},
    {"CampaignCache", "campaigns.xml"},
    {"ScrollCache", "scrolls.xml"},
    {"BoostCache", "boosts.xml"},
    {"ResearchGraphCache", "research_graph.xml"},
    {"MapLairCache", "map_lair.xml"},
    {"WonderParam", "wonder_params.xml"},
    {"PrisonerParam", "prisoner_param.xml"},
    {"FeatureUnlockCache", "feature_unlock.xml"},
    {"QuestGroupCache", "quest.xml"},
    {"HelpGroupCache", "help_groups.xml"},
    {"EventCache", "events.xml"},
};

// The names the feature-unlock file gives its features, in the order of their numbers.
inline constexpr const char* kFeatureNames[] = {
    "campaign",   "casino", "harvest", "lair",           "hostile_player",   "alliance",           "wonder",
    "gem_shop",   "gear",   "forge",   "prestige_title", "hero_skill_point", "book_of_leadership", "rally",
    "embed_rune",
};

}  // namespace SampleDataFiles
