#pragma once

#include <cstdint>
#include <vector>

#include "ServerPlayer.h"
#include "wire/WireFrames.h"

// The player's orders on the server's clock.
class ServerOrders
{
public:
    // Completes the orders that ended by `now`: each building reaches its level, and the push
    // that tells the client so is returned, in order.
    static std::vector<WireBytes> complete(ServerPlayer& player, int64_t now);
    // The end of the player's earliest order; -1 without one.
    static int64_t nextEnd(const ServerPlayer& player);
    // The player's order of an id; null when it has none.
    static ServerPlayer::Order* find(ServerPlayer& player, int32_t id);
};
