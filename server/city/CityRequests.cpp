// The city screen's and its building popups' requests: the queries, and a building's level-up,
// checked against the bundle's rules.
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "orders/ServerOrders.h"
#include "service/RequestTable.h"
#include "city/ServerCosts.h"
#include "protocol/MessageIds.h"
#include "wire/WireFields.h"

namespace {

int32_t levelOf(const ServerPlayer& player, int32_t building)
{
    for (const auto& [id, level] : player.buildings) {
        if (id == building) return level;
    }
    return -1;
}

// Nothing stationed, held, running or sent by allies yet.
WireBytes emptyList(RequestContext&)
{
    return replyPayload(WireFields().int32(0));
}

WireBytes wonder(RequestContext& c)
{
    WireFields w;
    c.service.wonder().writeState(w, c.service, c.player(), c.now);
    return replyPayload(w);
}

WireBytes levelUp(RequestContext& c)
{
    const int32_t building = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    const int32_t current = levelOf(player, building);
    if (current < 0) return errorPayload(MessageError::kUnknown, {});
    // One building at a time.
    for (const ServerPlayer::Order& order : player.orders) {
        if (order.type == 0) return errorPayload(MessageError::kQueueFull, {});
    }
    const BuildingRules::Level* next = c.service.rules().level(building, current + 1);
    if (next == nullptr) return errorPayload(MessageError::kMaxLevel, {});
    // The level-up popup tells the player which of its requirements is missing on this error.
    if (!ServerCosts::prerequisitesMet(player, *next)) return errorPayload(MessageError::kPrerequisite, {});
    const WireBytes lacking = ServerCosts::shortage(player, *next, 1);
    if (!lacking.empty()) return lacking;
    const int64_t reduction = c.service.shopRules().effect(player.buildings, "build_time");
    return ServerOrders::start(player, 0, building, current + 1, *next, reduction, c.now);
}

}  // namespace

void addCityRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kBuildingQueryStronghold, emptyList, Access::Player, false);
    table.add(MessageId::kBuildingQueryWonder, wonder, Access::Player, false);
    table.add(MessageId::kBuildingLevelUp, levelUp, Access::Player, true);
}
