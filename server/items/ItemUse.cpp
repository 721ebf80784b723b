#include "items/ItemUse.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "campaign/CampaignEnergy.h"
#include "items/ShopLedger.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "wire/WireFrames.h"

namespace {

constexpr int32_t kItemGold = 800000;
constexpr int32_t kItemFood = 800001;
constexpr int32_t kItemSilver = 800002;
constexpr int32_t kItemOre = 800003;
constexpr int32_t kItemMilitia = 800004;
constexpr int32_t kItemEnergy = 800006;
constexpr int32_t kItemGearEssence = 800012;
constexpr int32_t kItemExp = 800101;
constexpr int32_t kNoticeResource = 0;
constexpr int32_t kNoticeItem = 1;
constexpr int32_t kNoticeBoost = 3;
constexpr int32_t kRewardResource = 1;
constexpr int32_t kRewardItem = 2;

// What a reward item's set holds; the data names the set only. Set 3 is the newcomer chest's
// and the ore crate's alike; set 1 the wooden chest's, set 6 the energy potion's.
struct RewardSet
{
    int32_t set;
    int32_t property;
    int64_t amount;
};
constexpr RewardSet kRewardSets[] = {
    {1, kItemFood, 8000},    {1, kItemSilver, 8000}, {1, kItemOre, 4000},
    {2, kItemFood, 10000},   {3, kItemOre, 10000},   {4, kItemSilver, 10000},
    {5, kItemMilitia, 1000}, {6, kItemEnergy, 10},
};

// Effect type numbers of the boosts items start, as the client numbers effects.
struct BoostEffect
{
    const char* name;
    int32_t type;
};
constexpr BoostEffect kBoostEffects[] = {
    {"troop_attack", 21},      {"troop_defence", 25},   {"anti_scout", 26},     {"troop_size_ratio", 28},
    {"silver_production", 29}, {"food_production", 30}, {"ore_production", 31}, {"gather_speed", 32},
    {"food_upkeep", 33},       {"anti_attack", 34},
};

using Use = ItemUse::Result;

// Adds to one of the player's resources; false, and nothing added, past what it can hold.
bool addResource(ServerPlayer& player, int32_t property, int64_t amount, Use& use)
{
    if (property == kItemGold) {
        if (amount > INT32_MAX - static_cast<int64_t>(player.gold)) return false;
        player.gold += static_cast<int32_t>(amount);
        use.noticeFields.int32(kNoticeResource).int64(amount).int32(property).int32(player.gold);
    } else {
        int64_t* stock = property == kItemFood     ? &player.food
                         : property == kItemSilver ? &player.silver
                         : property == kItemOre    ? &player.ore
                                                   : &player.militia;
        if (amount > INT64_MAX - *stock) return false;
        *stock += amount;
        use.noticeFields.int32(kNoticeResource).int64(amount).int32(property).int64(*stock);
    }
    ++use.notices;
    ++use.rewards;
    use.rewardFields.int32(kRewardResource).int32(property).int64(amount);
    return true;
}

// Campaign energy, counted in on top of what has come back so far; it may pass the most.
bool addEnergy(const CampaignEnergy& energy, ServerCampaignPlayer& campaign, int64_t amount, int64_t now, Use& use)
{
    const int32_t held = energy.now(campaign, now);
    if (amount > INT32_MAX - static_cast<int64_t>(held)) return false;
    // Taking nothing sets the count and stamp to what has come back, the part of a point on its
    // way running on.
    energy.spend(campaign, 0, now);
    campaign.energy = held + static_cast<int32_t>(amount);
    use.noticeFields.int32(kNoticeResource).int64(amount);
    energy.write(use.noticeFields, campaign, now);
    ++use.notices;
    ++use.rewards;
    use.rewardFields.int32(kRewardResource).int32(kItemEnergy).int64(amount);
    return true;
}

bool addGearEssence(ServerGearPlayer& gear, int64_t amount, Use& use)
{
    if (amount > INT32_MAX - static_cast<int64_t>(gear.gearEssence)) return false;
    gear.gearEssence += static_cast<int32_t>(amount);
    use.noticeFields.int32(kNoticeResource).int64(amount).int32(kItemGearEssence).int32(gear.gearEssence);
    ++use.notices;
    ++use.rewards;
    use.rewardFields.int32(kRewardResource).int32(kItemGearEssence).int64(amount);
    return true;
}

// Each use turns into one gem of the item's level, drawn from the bundle's gems of that level.
bool drawGems(GameService& service, const HeroRules::Item& item, int64_t times, ServerPlayer& player, Use& use)
{
    std::vector<int32_t> gems;
    for (int32_t id : service.gemItems()) {
        const HeroRules::Item* gem = service.heroRules().item(id);
        if (gem != nullptr && gem->type == "gem" && gem->duration == item.duration) gems.push_back(id);
    }
    if (gems.empty()) return false;
    std::map<int32_t, int64_t> drawn;
    for (int64_t i = 0; i < times; ++i) ++drawn[gems[service.draw() % gems.size()]];
    for (const auto& [gem, count] : drawn) {
        player.items.add(gem, count);
        use.noticeFields.int32(kNoticeItem).int32(static_cast<int32_t>(count));
        ShopLedger::itemCount(use.noticeFields, player, gem);
        ++use.notices;
        ++use.rewards;
        use.rewardFields.int32(kRewardItem).int32(gem).int32(static_cast<int32_t>(count));
    }
    return true;
}

// Experience for the hero, raising its level, and skill points with each level, while the
// levels of the data last.
void addExperience(const HeroRules& rules, ServerHeroPlayer& hero, int64_t amount, Use& use)
{
    rules.addExperience(hero, amount);
    ++use.rewards;
    use.rewardFields.int32(kRewardResource).int32(kItemExp).int64(amount);
    hero.pushes.push_back(pushPayload(
        MessageId::kNotifyHeroExp, WireFields().int32(hero.level).int64(hero.exp).int32(hero.skillPoints)));
}

// Starts the item's boost, or lengthens the one of its effect still running.
bool startBoost(const HeroRules::Item& item, int64_t times, int64_t now, ServerHeroPlayer& hero, Use& use)
{
    const auto effect = std::find_if(std::begin(kBoostEffects), std::end(kBoostEffects),
                                     [&item](const BoostEffect& e) { return item.param == e.name; });
    if (effect == std::end(kBoostEffects) || item.duration <= 0 || item.subParam > INT32_MAX ||
        item.subParam < 0 || item.duration > INT64_MAX / 4 / times)
        return false;
    // Ended boosts are forgotten.
    hero.boosts.erase(std::remove_if(hero.boosts.begin(), hero.boosts.end(),
                                     [now](const ServerHeroPlayer::Boost& b) { return b.end <= now; }),
                      hero.boosts.end());
    auto running =
        std::find_if(hero.boosts.begin(), hero.boosts.end(),
                     [effect](const ServerHeroPlayer::Boost& b) { return b.type == effect->type; });
    if (running == hero.boosts.end()) running = hero.boosts.insert(hero.boosts.end(), {effect->type, 0, now});
    // A boost of another strength gives way to the new one.
    if (running->end < now || running->value != item.subParam) running->end = now;
    if (running->end > INT64_MAX - item.duration * times) return false;
    running->value = static_cast<int32_t>(item.subParam);
    running->end += item.duration * times;
    use.noticeFields.int32(kNoticeBoost)
        .int32(running->type)
        .int32(running->value)
        .int32(0)
        .int64(running->end - now);
    ++use.notices;
    return true;
}

}  // namespace

ItemUse::Result ItemUse::apply(GameService& service, const HeroRules::Item& item, int64_t times, int64_t now,
                               ServerPlayer& player)
{
    const HeroRules& rules = service.heroRules();
    Use use;
    const int64_t param = std::strtoll(item.param.c_str(), nullptr, 10);
    if (item.type == "gold") {
        use.done =
            param > 0 && param <= INT32_MAX / times && addResource(player, kItemGold, param * times, use);
    } else if (item.type == "reward") {
        bool all = true;
        for (const RewardSet& set : kRewardSets) {
            if (set.set != param) continue;
            use.done = true;
            if (set.property == kItemEnergy)
                all = all && addEnergy(CampaignEnergy::parse(service.resources().content("gamedata.xml")),
                                       player.campaign, set.amount * times, now, use);
            else all = all && addResource(player, set.property, set.amount * times, use);
        }
        use.done = use.done && all;
    } else if (item.type == "gear_craft") {
        use.done = param > 0 && param <= INT32_MAX / times && addGearEssence(player.gear, param * times, use);
    } else if (item.type == "random_gem") {
        use.done = times <= INT32_MAX && drawGems(service, item, times, player, use);
    } else if (item.type == "exp") {
        use.done = param > 0 && param <= INT32_MAX;
        if (use.done) addExperience(rules, player.hero, param * times, use);
    } else if (item.type == "effect") {
        use.done = startBoost(item, times, now, player.hero, use);
    }
    return use;
}
