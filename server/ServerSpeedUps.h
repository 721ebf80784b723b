#pragma once

#include <cstdint>

#include "ServerPlayer.h"
#include "wire/WireFrames.h"

class GameService;

// Speed-up items used on an order: the shop item names the item, which must be a time speed-up
// the player holds. Buying one on the spot is the shop's, not done here.
class ServerSpeedUps
{
public:
    // Takes one of the item and brings the order's end forward by its duration, never before
    // `now`; the reply payload, or the failure: 20013 with the item's count and the gold when none
    // is held, 20004 for a shop item that sells no time speed-up.
    static WireBytes useOn(const GameService& service, ServerPlayer& player, ServerPlayer::Order& order,
                           int32_t shopItem, int64_t now);
};
