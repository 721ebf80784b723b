// The city's workers: the counts, putting idle workers to work and sending them all back to
// idle, free once a day and for gold before that. Limits are the worker effects of the levels
// the city's buildings stand at.
#include <algorithm>

#include "items/ShopLedger.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kFood = 800001;
constexpr int32_t kSilver = 800002;
constexpr int32_t kOre = 800003;
constexpr int32_t kMilitia = 800004;
constexpr int64_t kResetCooldownMillis = 24LL * 3600 * 1000;

// The kinds of work, named by the building that employs them.
struct Kind
{
    int32_t building;
    // Points at the player's counter for this work, so assign() can serve every kind with the same
    // lines.
    int32_t ServerPlayer::*count;
    const char* limit;  // the effect that sets its most
};
constexpr Kind kKinds[] = {
    {1, &ServerPlayer::miners, "miner_max"},
    {3, &ServerPlayer::merchants, "merchant_max"},
    {4, &ServerPlayer::farmers, "farmer_max"},
    {9, &ServerPlayer::officers, "barrack_worker_max"},
};

// An end that has already passed gives 0 rather than a negative time, and reset() takes 0 as free.
int64_t untilFreeReset(const ServerPlayer& player, int64_t now)
{
    return std::max<int64_t>(0, player.shop.workerResetEnd - now);
}

// Each resource with the count of its workers: property update first, or count first.
void writeCounts(WireFields& out, const ServerPlayer& p, bool countFirst)
{
    // The two arrays pair by position: food with farmers, silver with merchants, ore with miners,
    // militia with officers. Reordering one alone would send counts under the wrong resource.
    const std::pair<int32_t, int64_t> resources[] = {{kFood, p.food}, {kSilver, p.silver}, {kOre, p.ore}, {kMilitia, p.militia}};
    const int32_t counts[] = {p.farmers, p.merchants, p.miners, p.officers};
    for (size_t i = 0; i < 4; ++i) {
        if (countFirst) out.int32(counts[i]);
        out.int32(resources[i].first).int64(resources[i].second);
        if (!countFirst) out.int32(counts[i]);
    }
}

WireBytes query(RequestContext& c)
{
    const ServerPlayer& player = c.player();
    WireFields w;
    w.int64(untilFreeReset(player, c.now));
    writeCounts(w, player, false);
    return replyPayload(w);
}

WireBytes assign(RequestContext& c)
{
    const int32_t building = c.in.int32();
    const int32_t count = c.in.int32();
    if (!c.in.ok()) return {};
    const Kind* kind = std::find_if(std::begin(kKinds), std::end(kKinds), [building](const Kind& k) { return k.building == building; });
    // The end test comes before any use of kind, and a count below 1 is refused so that a request
    // cannot lower the number of workers.
    if (kind == std::end(kKinds) || count < 1) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    const ShopRules& rules = c.service.shopRules();
    // Widened to 64 bits before the first addition, so the sum of the four counts cannot overflow.
    const int64_t busy = int64_t{player.farmers} + player.merchants + player.miners + player.officers;
    const int64_t idle = rules.effect(player.buildings, "worker_max") - busy;
    const int64_t room = rules.effect(player.buildings, kind->limit) - player.*(kind->count);
    // With 100 workers in all and 70 busy, 30 are idle; a limit of 40 with 25 farmers leaves room
    // for 15. Asking for 20 more farmers passes the first test and fails the second, so kVersion
    // is sent; asking for 35 fails both, and kNotEnough wins.
    if (count > idle || count > room) {
        WireFields w;
        writeCounts(w, player, false);
        return errorPayload(count > idle ? MessageError::kNotEnough : MessageError::kVersion, w);
    }
    player.*(kind->count) += count;
    return replyPayload(WireFields().int32(player.farmers).int32(player.merchants).int32(player.miners).int32(player.officers));
}

WireBytes reset(RequestContext& c)
{
    const int32_t free = c.in.int32();
    if (!c.in.ok()) return {};
    if (free != 0 && free != 1) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    const ShopRules& rules = c.service.shopRules();
    const int64_t remaining = untilFreeReset(player, c.now);
    // A value of 1 asks for a reset without payment and is refused with the time left. A value of
    // 0 accepts the price, which is 0 once the wait is over.
    if (free == 1 && remaining > 0) {
        WireFields w;
        w.int64(remaining);
        writeCounts(w, player, true);
        return errorPayload(MessageError::kVersion, w);
    }
    // Each whole stretch of the factor still to wait, plus one more, costs the reset cost: at a
    // cost of 10 and a factor of 3600000, 9000000 ms left gives 2 + 1 stretches, so 30 gold. A
    // factor of 0 or less makes the price 0 and avoids a division by zero.
    const int64_t price =
        remaining > 0 && rules.workerResetFactor() > 0 ? rules.workerResetCost() * (remaining / rules.workerResetFactor() + 1) : 0;
    if (player.gold < price) {
        WireFields w;
        ShopLedger::gold(w, player);
        writeCounts(w, player, true);
        return errorPayload(MessageError::kNotEnough, w);
    }
    player.gold -= static_cast<int32_t>(price);
    player.farmers = player.merchants = player.miners = player.officers = 0;
    // A paid reset starts the full day anew, just as a free one does.
    player.shop.workerResetEnd = c.now + kResetCooldownMillis;
    WireFields w;
    w.int64(kResetCooldownMillis);
    ShopLedger::gold(w, player);
    w.int32(kFood).int64(player.food).int32(kSilver).int64(player.silver);
    w.int32(kOre).int64(player.ore).int32(kMilitia).int64(player.militia);
    return replyPayload(w);
}

}  // namespace

void addWorkerRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kBuildingQueryWorker, query, Access::Player, false);
    table.add(MessageId::kBuildingAssignWorker, assign, Access::Player, true);
    table.add(MessageId::kBuildingResetWorker, reset, Access::Player, true);
}
