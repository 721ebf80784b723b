/*
 * Checks, takes and refunds the costs of a level, and decides whether its prerequisites hold. A
 * caller runs shortage first and pays only when its reply is empty, with the same costs and the
 * same times, because pay does no checking of its own. Paying and giving back change the player's
 * stocks directly and return a counted list of notices, each with the change and the amount left.
 * Resources are found by their status name through one lookup, while items go through the player's
 * item store.
 */
#include "city/ServerCosts.h"

#include <algorithm>
#include <climits>
#include <map>

#include <string>

#include "protocol/MessageIds.h"

namespace {

// Property ids of the client's property updates.
constexpr int32_t kCostFood = 800001;
constexpr int32_t kCostSilver = 800002;
constexpr int32_t kCostOre = 800003;
constexpr int32_t kCostMilitia = 800004;
// A notice of an item's count, after those of resources.
constexpr int32_t kItemNotice = 1;

// The player's stock of a cost's resource; null for one the player does not keep.
template <typename Player>
auto stockOf(Player& player, const std::string& status) -> decltype(&player.food)
{
    // A pointer is returned so that pay and giveBack can write to the stock itself. With a const
    // player the same template yields a read-only pointer, which is what shortage uses.
    if (status == "food") return &player.food;
    if (status == "silver") return &player.silver;
    if (status == "ore") return &player.ore;
    if (status == "militia") return &player.militia;
    return nullptr;
}

int32_t propertyOf(const std::string& status)
{
    if (status == "food") return kCostFood;
    if (status == "silver") return kCostSilver;
    if (status == "ore") return kCostOre;
    // Every other status falls through to militia, so shortage and giveBack turn away a status
    // that stockOf does not know before they ask for its property.
    return kCostMilitia;
}

}  // namespace

WireBytes ServerCosts::shortage(const ServerPlayer& player, const BuildingRules::Level& costs, int64_t times)
{
    for (const auto& [item, amount] : costs.items) {
        const int64_t held = player.items.count(item);
        // Dividing the holding avoids a product that could overflow, and gives the same answer for
        // positive numbers: 250 held for 100 times 3 gives 2, which is less than 3, so it lacks.
        // times must not be zero.
        if (held / times < amount)
            return errorPayload(MessageError::kNotEnough,
                                WireFields().int32(1).int32(item).int32(static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX))));
    }
    for (const auto& [status, amount] : costs.resources) {
        const int64_t* stock = stockOf(player, status);
        // A cost in a resource the player has no stock of can never be paid, so it is refused as
        // unknown rather than as lacking.
        if (stock == nullptr) return errorPayload(MessageError::kUnknown, {});
        if (*stock / times < amount)
            return errorPayload(MessageError::kNotEnough, WireFields().int32(0).int32(propertyOf(status)).int64(*stock));
    }
    return {};
}

WireFields ServerCosts::pay(ServerPlayer& player, const BuildingRules::Level& costs, int64_t times)
{
    WireFields notices;
    // Each cost yields exactly one notice here, so the count can be written before the loops.
    // giveBack skips some and has to count as it goes.
    notices.int32(static_cast<int32_t>(costs.resources.size() + costs.items.size()));
    for (const auto& [status, amount] : costs.resources) {
        int64_t* stock = stockOf(player, status);
        *stock -= amount * times;
        notices.int32(0).int64(-amount * times).int32(propertyOf(status)).int64(*stock);
    }
    for (const auto& [item, amount] : costs.items) {
        player.items.take(item, amount * times);
        const int64_t left = player.items.count(item);
        notices.int32(kItemNotice).int32(static_cast<int32_t>(-amount * times)).int32(item)
            .int32(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX)));
    }
    return notices;
}

WireFields ServerCosts::giveBack(ServerPlayer& player, const BuildingRules::Level& costs, int64_t times,
                                 int64_t perMille)
{
    WireFields notices;
    int32_t count = 0;
    for (const auto& [status, amount] : costs.resources) {
        int64_t* stock = stockOf(player, status);
        // Multiplying before dividing keeps the fraction until the end: 15 times 3 at 500 per
        // mille is 22500 / 1000, so 22 come back.
        const int64_t back = amount * times * perMille / 1000;
        if (stock == nullptr || back <= 0) continue;
        *stock += back;
        notices.int32(0).int64(back).int32(propertyOf(status)).int64(*stock);
        ++count;
    }
    for (const auto& [item, amount] : costs.items) {
        const int64_t back = amount * times * perMille / 1000;
        if (back <= 0) continue;
        player.items.add(item, back);
        const int64_t held = player.items.count(item);
        notices.int32(kItemNotice).int32(static_cast<int32_t>(std::min<int64_t>(back, INT32_MAX))).int32(item)
            .int32(static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX)));
        ++count;
    }
    // The count is known only after both loops, so the notices were gathered apart and are
    // appended behind it.
    return WireFields().int32(count).raw(notices);
}

bool ServerCosts::prerequisitesMet(const ServerPlayer& player, const BuildingRules::Level& level)
{
    std::map<int32_t, bool> groups;
    for (const BuildingRules::Prerequisite& prerequisite : level.prerequisites) {
        // The empty map of the last branch is a temporary, so the choice yields a copy that the
        // reference keeps alive for the loop. A prerequisite of another type finds nothing in it
        // and counts as unmet.
        const auto& held = prerequisite.type == "build_level"      ? player.buildings
                           : prerequisite.type == "research_level" ? player.researches
                                                                   : decltype(player.buildings){};
        bool met = false;
        for (const auto& [id, reached] : held) {
            if (id == prerequisite.param && reached >= prerequisite.subParam) met = true;
        }
        // Members of a group are alternatives: one that is met settles the group, and a later
        // unmet one cannot undo it. A new group starts as false.
        groups[prerequisite.group] = groups[prerequisite.group] || met;
    }
    // All groups must be met, so a level without prerequisites passes.
    for (const auto& [group, met] : groups) {
        if (!met) return false;
    }
    return true;
}
