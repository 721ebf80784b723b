#pragma once

#include <cstdint>
#include <vector>

#include "city/BuildingRules.h"
#include "service/ServerPlayer.h"
#include "wire/WireFrames.h"

// The player's orders on the server's clock.
class ServerOrders
{
public:
    // Completes the orders that ended by `now`: each building or research reaches its level, each
    // training order's troops join the city, and the push
    // that tells the client so is returned, in order.
    static std::vector<WireBytes> complete(ServerPlayer& player, int64_t now);
    // The end of the player's earliest order; -1 without one.
    static int64_t nextEnd(const ServerPlayer& player);
    // The player's order of an id; null when it has none.
    static ServerPlayer::Order* find(ServerPlayer& player, int32_t id);
    // Pays for a building's (type 0) or a research's (type 1) next level and starts its order,
    // its time shortened by `reduction` per mille as the client's popup shows it;
    // the reply payload with the order and the notices of what was paid.
    static WireBytes start(ServerPlayer& player, int32_t type, int32_t subject, int32_t level,
                           const BuildingRules::Level& costs, int64_t reduction, int64_t now);
    // The player's level of a research; 0 before its first.
    static int32_t researchLevel(const ServerPlayer& player, int32_t research);
    static void setResearchLevel(ServerPlayer& player, int32_t research, int32_t level);
};
