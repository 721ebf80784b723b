// The academy's requests: a research advanced by a level over time, one research at a time,
// checked against the bundle's research rules like a building's level-up.
#include "city/ServerCosts.h"
#include "orders/ServerOrders.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kResearchOrder = 1;

WireBytes researchLevelUp(RequestContext& c)
{
    const int32_t research = c.in.int32();
    if (!c.in.ok()) return {};
    const BuildingRules& rules = c.service.researchRules();
    // Level 1 stands for the research as a whole: an id without it is answered as unknown here, so
    // a missing next level further down can only mean that the top was reached.
    if (rules.level(research, 1) == nullptr) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    // One order of this type blocks every research, not just the same one. Orders of other types
    // are passed over.
    for (const ServerPlayer::Order& order : player.orders) {
        if (order.type == kResearchOrder) return errorPayload(MessageError::kQueueFull, {});
    }
    const int32_t current = ServerOrders::researchLevel(player, research);
    // A research at level 3 is judged by the rules of level 4, and the same entry supplies the
    // prerequisites, the costs and the order started below.
    const BuildingRules::Level* next = rules.level(research, current + 1);
    if (next == nullptr) return errorPayload(MessageError::kMaxLevel, {});
    if (!ServerCosts::prerequisitesMet(player, *next)) return errorPayload(MessageError::kPrerequisite, {});
    // The reply carries bytes only when a cost is lacking, so an empty one lets the request go on.
    const WireBytes lacking = ServerCosts::shortage(player, *next, 1);
    if (!lacking.empty()) return lacking;
    const int64_t reduction = c.service.shopRules().effect(player.buildings, "research_duration_reduction");
    return ServerOrders::start(player, kResearchOrder, research, current + 1, *next, reduction, c.now);
}

}  // namespace

void addResearchRequests(RequestTable& table)
{
    table.add(MessageId::kResearchLevelUp, researchLevelUp, RequestTable::Access::Player, true);
}
