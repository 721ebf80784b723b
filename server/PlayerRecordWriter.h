#pragma once

#include "ServerPlayer.h"
#include "wire/WireFrames.h"

// The player record of a register or login reply, field for field as the client reads it: a
// player with its hero, its resources, its city's buildings and their orders, nothing else.
class PlayerRecordWriter
{
public:
    // `now` is the server clock in ms, against which the orders' remaining times are told.
    static WireBytes write(int64_t now, const ServerPlayer& player);
    // A building order's full record, as the order list and a level-up reply carry it.
    static void writeOrder(class WireFields& out, const ServerPlayer::Order& order, int64_t now);
};
