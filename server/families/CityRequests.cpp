// The city screen's and its building popups' requests: the queries, and a building's level-up,
// checked against the bundle's rules.
#include "GameService.h"
#include "PayloadReader.h"
#include "ServerOrders.h"
#include "RequestTable.h"
#include "ServerCosts.h"
#include "protocol/MessageIds.h"
#include "wire/WireFields.h"

namespace {

// Property ids of the client's property updates.
constexpr int32_t kCityGold = 800000;
constexpr int32_t kCityFood = 800001;
constexpr int32_t kCitySilver = 800002;
constexpr int32_t kCityOre = 800003;
constexpr int32_t kCityMilitia = 800004;

constexpr int64_t kGemPrice = 20000;
// Six hours, or 21600000 ms; each reply sends it whole, not as a remainder.
constexpr int64_t kGemShopRefreshMillis = 6LL * 3600 * 1000;
constexpr int32_t kNoDiscount = 100;

// The -1 tells a building the player does not have from one at level 0, which levelUp() can still
// raise to 1.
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

WireBytes wonder(RequestContext&)
{
    // Nobody holds it and nothing protects it.
    return replyPayload(WireFields().int32(0).int32(0).int32(0).int64(0).int64(-1));
}

WireBytes workers(RequestContext& c)
{
    const ServerPlayer& player = c.player();
    WireFields w;
    w.int64(0);  // a free worker reset now
    // The fields carry no names, so each resource must keep its own workers behind it: farmers
    // after food, merchants after silver, miners after ore, officers after militia.
    w.int32(kCityFood).int64(player.food).int32(player.farmers);
    w.int32(kCitySilver).int64(player.silver).int32(player.merchants);
    w.int32(kCityOre).int64(player.ore).int32(player.miners);
    w.int32(kCityMilitia).int64(player.militia).int32(player.officers);
    return replyPayload(w);
}

WireBytes gemShop(RequestContext& c)
{
    const std::vector<int32_t>& items = c.service.gemItems();
    WireFields w;
    w.int32(kCityGold).int32(c.player().gold);
    w.int32(0).int32(0).int64(kGemShopRefreshMillis);  // relation, refreshes, next offers
    w.int32(static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        // Offers are numbered from 1 in list order and share one price: with items 7 and 9, offer
        // 1 is item 7 and offer 2 is item 9.
        w.int32(static_cast<int32_t>(i + 1)).int32(0).int32(kNoDiscount).int32(kCitySilver).int64(kGemPrice);
        w.int32(items[i]);
    }
    return replyPayload(w);
}

// Only starts an order; the building's level is not changed here. The checks run from the request
// itself to the resources, and each refusal returns before the order is started.
WireBytes levelUp(RequestContext& c)
{
    const int32_t building = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    const int32_t current = levelOf(player, building);
    if (current < 0) return errorPayload(MessageError::kUnknown, {});
    // One building at a time.
    for (const ServerPlayer::Order& order : player.orders) {
        // Type 0 is a building's order, the same type that start() is given below; orders of other
        // types do not block this one.
        if (order.type == 0) return errorPayload(MessageError::kQueueFull, {});
    }
    // The rules are asked for the level after the current one: at level 4 this is the entry for 5,
    // and none means the building is at its top.
    const BuildingRules::Level* next = c.service.rules().level(building, current + 1);
    if (next == nullptr) return errorPayload(MessageError::kMaxLevel, {});
    if (!ServerCosts::prerequisitesMet(player, *next)) return errorPayload(MessageError::kUnknown, {});
    const WireBytes lacking = ServerCosts::shortage(player, *next, 1);
    // Empty means nothing is lacking; anything else is already the whole reply to send.
    if (!lacking.empty()) return lacking;
    return ServerOrders::start(player, 0, building, current + 1, *next, c.now);
}

}  // namespace

void addCityRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kBuildingQueryStronghold, emptyList, Access::Player, false);
    table.add(MessageId::kPrisonerQuery, emptyList, Access::Player, false);
    table.add(MessageId::kEventQuery, emptyList, Access::Player, false);
    table.add(MessageId::kBuildingQueryWonder, wonder, Access::Player, false);
    table.add(MessageId::kBuildingQueryWorker, workers, Access::Player, false);
    table.add(MessageId::kGemShopQuery, gemShop, Access::Player, false);
    table.add(MessageId::kBuildingLevelUp, levelUp, Access::Player, true);
}
