#include "items/ItemUse.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "protocol/MessageIds.h"
#include "wire/WireFrames.h"

namespace {

constexpr int32_t kItemGold = 800000;
constexpr int32_t kItemFood = 800001;
constexpr int32_t kItemSilver = 800002;
constexpr int32_t kItemOre = 800003;
constexpr int32_t kItemMilitia = 800004;
constexpr int32_t kItemExp = 800101;
constexpr int32_t kNoticeResource = 0;
constexpr int32_t kNoticeBoost = 3;
constexpr int32_t kRewardResource = 1;

// What a reward item's set holds; the data names the set only. Set 3 is the newcomer chest's
// and the ore crate's alike.
struct RewardSet
{
    int32_t set;
    int32_t property;
    int64_t amount;
};
constexpr RewardSet kRewardSets[] = {
    {2, kItemFood, 10000},
    {3, kItemOre, 10000},
    {4, kItemSilver, 10000},
    {5, kItemMilitia, 1000},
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

ItemUse::Result ItemUse::apply(const HeroRules& rules, const HeroRules::Item& item, int64_t times,
                               int64_t now, ServerPlayer& player)
{
    Use use;
    const int64_t param = std::strtoll(item.param.c_str(), nullptr, 10);
    if (item.type == "gold") {
        use.done =
            param > 0 && param <= INT32_MAX / times && addResource(player, kItemGold, param * times, use);
    } else if (item.type == "reward") {
        for (const RewardSet& set : kRewardSets) {
            if (set.set == param) use.done = addResource(player, set.property, set.amount * times, use);
        }
    } else if (item.type == "exp") {
        use.done = param > 0 && param <= INT32_MAX;
        if (use.done) addExperience(rules, player.hero, param * times, use);
    } else if (item.type == "effect") {
        use.done = startBoost(item, times, now, player.hero, use);
    }
    return use;
}
