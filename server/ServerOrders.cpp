/*
 * Finishes a player's timed orders against the clock value passed in, and looks orders up. The
 * state is the player's own order list and buildings; the class keeps none. complete() can replace
 * the order list, so a pointer from find() must not be used after it.
 */
#include "ServerOrders.h"

#include <algorithm>

#include "protocol/MessageIds.h"
#include "wire/WireFields.h"

std::vector<WireBytes> ServerOrders::complete(ServerPlayer& player, int64_t now)
{
    std::vector<WireBytes> pushes;
    // Asked for every player on every turn of the loop: nothing to build when nothing is due.
    if (std::none_of(player.orders.begin(), player.orders.end(),
                     [now](const ServerPlayer::Order& order) { return order.end <= now; }))
        return pushes;
    std::vector<ServerPlayer::Order> running;
    for (const ServerPlayer::Order& order : player.orders) {
        // An order ending exactly at `now` is finished: with now 1000, end 1000 completes and end
        // 1001 keeps running.
        if (order.end > now) {
            running.push_back(order);
            continue;
        }
        for (auto& [id, level] : player.buildings) {
            if (id == order.building) level = order.level;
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
        // -1 marks that no order was seen yet, so the first is taken as it is: ends 9000 and 4000
        // give 4000.
        if (next == -1 || order.end < next) next = order.end;
    }
    return next;
}

ServerPlayer::Order* ServerOrders::find(ServerPlayer& player, int32_t id)
{
    for (ServerPlayer::Order& order : player.orders) {
        if (order.id == id) return &order;
    }
    return nullptr;
}
