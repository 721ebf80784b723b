#pragma once

#include <cstdint>

#include "city/BuildingRules.h"
#include "service/ServerPlayer.h"
#include "wire/WireFields.h"
#include "wire/WireFrames.h"

// A level's or a troop's costs, `times` over, checked against the player's stock and paid.
class ServerCosts
{
public:
    // The failure reply naming the first cost the player cannot pay; empty when all can be.
    // Items are never held here, so a cost in items is always lacking.
    static WireBytes shortage(const ServerPlayer& player, const BuildingRules::Level& costs, int64_t times);
    // Takes the resources and returns the notices that tell the client so.
    static WireFields pay(ServerPlayer& player, const BuildingRules::Level& costs, int64_t times);
    // Gives back `perMille` thousandths of what the costs took, `times` over, each rounded down,
    // and returns the notices that tell the client so: only of what came back.
    static WireFields giveBack(ServerPlayer& player, const BuildingRules::Level& costs, int64_t times, int64_t perMille);
    // Whether each prerequisite group of a level has one member the player meets by its building
    // and research levels.
    static bool prerequisitesMet(const ServerPlayer& player, const BuildingRules::Level& level);
};
