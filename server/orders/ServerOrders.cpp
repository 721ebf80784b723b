/*
 * Keeps a player's timed orders in one list, from payment to completion. Starting an order pays
 * its cost, appends it with an absolute end time and answers with the order and the notices of
 * payment. Completing applies each order whose end has come, builds the client's pushes and leaves
 * the running ones in the list. The lookups scan that same list, or the researches, from the
 * front.
 */
#include "orders/ServerOrders.h"

#include <algorithm>
#include <climits>

#include "account/PlayerRecordWriter.h"
#include "army/ServerMarches.h"
#include "city/ServerCosts.h"
#include "protocol/MessageIds.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kTrainingOrder = 2;

// A training order's troops join the city's.
const ServerPlayer::Troop& addTroops(ServerPlayer& player, int32_t troop, int32_t amount)
{
    for (ServerPlayer::Troop& held : player.troops) {
        if (held.id != troop) continue;
        // The sum is made in 64 bits and capped: 2147483600 held plus 100 trained gives 2147483647
        // instead of wrapping to a negative count.
        held.count = static_cast<int32_t>(std::min<int64_t>(int64_t{held.count} + amount, INT32_MAX));
        return held;
    }
    player.troops.push_back({troop, amount, 0});
    return player.troops.back();
}

}  // namespace

std::vector<WireBytes> ServerOrders::complete(ServerPlayer& player, int64_t now)
{
    std::vector<WireBytes> pushes;
    // Asked for every player on every turn of the loop: nothing to build when nothing is due.
    if (std::none_of(player.orders.begin(), player.orders.end(),
                     [now](const ServerPlayer::Order& order) { return order.end <= now; }))
        return pushes;
    // The orders still running are gathered apart, in their old order, so nothing is erased from
    // the list while it is being walked.
    std::vector<ServerPlayer::Order> running;
    for (const ServerPlayer::Order& order : player.orders) {
        // An end equal to `now` counts as over, so an order whose end a speed-up set to the
        // current time completes on the next call.
        if (order.end > now) {
            running.push_back(order);
            continue;
        }
        if (order.type == 1) {
            ServerOrders::setResearchLevel(player, order.building, order.level);
        } else if (order.type == kTrainingOrder) {
            // The troop's record after the training, then the amount trained.
            WireFields completed;
            completed.int32(order.type).int32(order.id);
            // For a training order `building` holds the troop's id and `level` the amount. The
            // troops are added before the record is written, so it shows the new total.
            ServerMarches::writeTroop(completed, player, addTroops(player, order.building, order.level));
            pushes.push_back(pushPayload(MessageId::kNotifyOrderComplete, completed.int32(order.level)));
            continue;
        } else {
            for (auto& [id, level] : player.buildings) {
                if (id == order.building) level = order.level;
            }
        }
        pushes.push_back(pushPayload(MessageId::kNotifyOrderComplete, WireFields()
                                                                          .int32(order.type)
                                                                          .int32(order.id)
                                                                          .int32(order.building)
                                                                          .int32(order.level)));
    }
    player.orders = std::move(running);
    return pushes;
}

int64_t ServerOrders::nextEnd(const ServerPlayer& player)
{
    int64_t next = -1;
    for (const ServerPlayer::Order& order : player.orders) {
        if (next == -1 || order.end < next) next = order.end;
    }
    return next;
}

// The pointer goes into the player's own list, so starting, completing or erasing an order can
// leave it dangling.
ServerPlayer::Order* ServerOrders::find(ServerPlayer& player, int32_t id)
{
    for (ServerPlayer::Order& order : player.orders) {
        if (order.id == id) return &order;
    }
    return nullptr;
}

int32_t ServerOrders::researchLevel(const ServerPlayer& player, int32_t research)
{
    for (const auto& [id, level] : player.researches) {
        if (id == research) return level;
    }
    return 0;
}

void ServerOrders::setResearchLevel(ServerPlayer& player, int32_t research, int32_t level)
{
    for (auto& [id, reached] : player.researches) {
        if (id == research) {
            reached = level;
            return;
        }
    }
    player.researches.emplace_back(research, level);
}

WireBytes ServerOrders::start(ServerPlayer& player, int32_t type, int32_t subject, int32_t level,
                              const BuildingRules::Level& costs, int64_t reduction, int64_t now)
{
    const WireFields notices = ServerCosts::pay(player, costs, 1);
    // A bonus never lengthens an order, nor takes it below nothing.
    const int64_t kept = 1000 - std::clamp<int64_t>(reduction, 0, 1000);
    // Whole-number division rounds down: a duration of 3600000 with a reduction of 250 keeps 750
    // per mille, which is 2700000.
    const int64_t duration = costs.duration * kept / 1000;
    ServerPlayer::Order order;
    order.id = ++player.lastOrderId;
    order.type = type;
    order.building = subject;
    order.level = level;
    order.end = now + duration;
    // Kept beside the end because a speed-up moves only the end.
    order.duration = duration;
    player.orders.push_back(order);
    WireFields w;
    PlayerRecordWriter::writeOrder(w, order, now);
    return replyPayload(w.raw(notices));
}
