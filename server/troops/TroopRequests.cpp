// Training, dismissing and healing troops. Troops train at once; traps are built over time, one
// order at a time, up to the trap capacity of the city's buildings.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

#include "account/PlayerRecordWriter.h"
#include "army/ServerMarches.h"
#include "city/ServerCosts.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kMostTrainedAtOnce = 1000000;
constexpr int32_t kMostHealEntries = 64;
constexpr int32_t kTrainingOrder = 2;
// The hospital's refusal while it heals.
constexpr int32_t kStillHealing = 20010;
// A troop the research has not unlocked: the training popup offers the academy.
constexpr int32_t kLocked = 20025;

ServerPlayer::Troop& troopOf(ServerPlayer& player, int32_t id)
{
    for (ServerPlayer::Troop& troop : player.troops) {
        if (troop.id == id) return troop;
    }
    player.troops.push_back({id, 0, 0});
    return player.troops.back();
}

// The heal's time with `amount` more troops of a kind; it stops growing far past any clock.
int64_t longerHeal(int64_t duration, int64_t each, int32_t amount)
{
    constexpr int64_t kLongest = INT64_MAX / 4;
    if (each > 0 && amount > (kLongest - duration) / each) return kLongest;
    return duration + each * amount;
}

WireBytes buildTraps(RequestContext& c, int32_t id, const TroopRules::Troop& trap, int32_t amount)
{
    ServerPlayer& player = c.player();
    int64_t traps = 0;
    for (const ServerPlayer::Troop& held : player.troops) {
        const TroopRules::Troop* kind = c.service.troopRules().troop(held.id);
        if (kind != nullptr && kind->type == "defence") traps += held.count;
    }
    for (const ServerPlayer::Order& order : player.orders) {
        if (order.type == kTrainingOrder) return errorPayload(MessageError::kQueueFull, {});
    }
    const int64_t capacity = c.service.shopRules().effect(player.buildings, "trap_capacity");
    // A full centre is full whatever is asked: its client offers no room, down to nothing or less.
    if (traps >= capacity) return errorPayload(MessageError::kMaxLevel, {});
    if (amount < 1 || amount > kMostTrainedAtOnce) return errorPayload(MessageError::kUnknown, {});
    if (traps + amount > capacity) return errorPayload(MessageError::kMaxLevel, {});
    const WireBytes lacking = ServerCosts::shortage(player, trap.cost, amount);
    if (!lacking.empty()) return lacking;
    WireFields w = ServerCosts::pay(player, trap.cost, amount);
    ServerPlayer::Order order;
    order.id = ++player.lastOrderId;
    order.type = kTrainingOrder;
    order.building = id;
    order.level = amount;
    order.duration = trap.cost.duration * amount;
    order.end = c.now + order.duration;
    player.orders.push_back(order);
    PlayerRecordWriter::writeOrder(w, order, c.now);
    return replyPayload(w);
}

WireBytes train(RequestContext& c)
{
    const int32_t id = c.in.int32();
    const int32_t amount = c.in.int32();
    if (!c.in.ok()) return {};
    const TroopRules::Troop* troop = c.service.troopRules().troop(id);
    if (troop == nullptr) return errorPayload(MessageError::kUnknown, {});
    if (!c.service.troopRules().unlocked(id, c.player().researches)) return errorPayload(kLocked, {});
    if (troop->type == "defence") return buildTraps(c, id, *troop, amount);
    if (amount < 1 || amount > kMostTrainedAtOnce) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    for (const ServerPlayer::Troop& held : player.troops) {
        if (held.id == id && held.count > INT32_MAX - amount) return errorPayload(MessageError::kUnknown, {});
    }
    const WireBytes lacking = ServerCosts::shortage(player, troop->cost, amount);
    if (!lacking.empty()) return lacking;
    WireFields w = ServerCosts::pay(player, troop->cost, amount);
    ServerPlayer::Troop& held = troopOf(player, id);
    held.count += amount;
    ServerMarches::writeTroop(w, player, held);
    return replyPayload(w);
}

WireBytes dismiss(RequestContext& c)
{
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    for (ServerPlayer::Troop& troop : player.troops) {
        if (troop.id == id) troop.count = troop.wounded = 0;
    }
    return replyPayload({});
}

// Heals the wounded asked for at once, for the heal ratio of their kinds' food, silver and ore;
// the hospital then heals again once their kinds' heal durations have passed, one per troop.
WireBytes heal(RequestContext& c)
{
    const int32_t entries = c.in.int32();
    if (!c.in.ok()) return {};
    if (entries < 0 || entries > kMostHealEntries) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    const TroopRules& rules = c.service.troopRules();
    bool held = true;
    std::map<int32_t, int64_t> asked;
    BuildingRules::Level cost;
    int64_t duration = 0;
    for (int32_t i = 0; i < entries; ++i) {
        const int32_t id = c.in.int32();
        const int32_t amount = c.in.int32();
        int64_t wounded = 0;
        for (const ServerPlayer::Troop& troop : player.troops) {
            if (troop.id == id) wounded = troop.wounded;
        }
        const TroopRules::Troop* kind = rules.troop(id);
        if (amount < 1 || kind == nullptr || asked[id] + amount > wounded) {
            held = false;
            continue;
        }
        asked[id] += amount;
        for (const auto& [status, each] : kind->cost.resources) {
            if (status == "food" || status == "silver" || status == "ore")
                cost.resources[status] += each * amount;
        }
        duration = longerHeal(duration, kind->healDuration, amount);
    }
    if (!c.in.ok()) return {};
    WireFields troops;
    ServerMarches::writeTroops(troops, player);
    // While it heals, the hospital takes nobody else; the client is told when it will.
    if (c.now < player.healEnd) return errorPayload(kStillHealing, WireFields().int64(player.healEnd - c.now).raw(troops));
    // Asking to heal more than are wounded is refused with the true counts.
    if (!held) return errorPayload(MessageError::kVersion, WireFields().int64(0).raw(troops));
    for (auto& [status, sum] : cost.resources) sum = sum * rules.healCostRatio() / 1000;
    const WireBytes lacking = ServerCosts::shortage(player, cost, 1);
    if (!lacking.empty()) return lacking;
    WireFields w = ServerCosts::pay(player, cost, 1);
    for (ServerPlayer::Troop& troop : player.troops) {
        const auto healed = asked.find(troop.id);
        if (healed == asked.end()) continue;
        troop.wounded -= static_cast<int32_t>(healed->second);
        troop.count =
            static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{troop.count} + healed->second));
    }
    player.healEnd = c.now + duration;
    w.int64(duration);
    ServerMarches::writeTroops(w, player);
    return replyPayload(w);
}

}  // namespace

void addTroopRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kBuildingTrainTroop, train, Access::Player, true);
    table.add(MessageId::kBuildingDeleteTroop, dismiss, Access::Player, true);
    table.add(MessageId::kBuildingHealWounded, heal, Access::Player, true);
}
