#pragma once

#include <cstdint>
#include <vector>

#include "service/ServerPlayer.h"
#include "wire/WireFrames.h"

class ServerWorldMap;

// The player record of a register or login reply, field for field as the client reads it: a
// player with its hero, its resources, its city's buildings, researches, troops and orders.
class PlayerRecordWriter
{
public:
    // `now` is the server clock in ms, against which the orders' remaining times are told;
    // `researches` are the bundle's research ids, each told with the player's level.
    // `captured` tells whether the player's hero is held at `now`; `questAndEvents` is the quest
    // and event status (QuestStatus.h). `password` is the player's as the client is to keep it:
    // only its hash is kept here. The player's marches are told among his orders, as the map and
    // its `players` tell them. The check-in day starts over after the `checkInDays` of the bundle.
    // `wonderTitle` is the title the player holds, -1 for none.
    static WireBytes write(int64_t now, const ServerPlayer& player, const std::string& password,
                           const std::vector<int32_t>& researches, bool captured,
                           const WireBytes& questAndEvents, const ServerWorldMap& map,
                           const std::vector<ServerPlayer>& players, int32_t checkInDays, int32_t wonderTitle);
    // An order's full record, as the order list and a level-up reply carry it.
    static void writeOrder(class WireFields& out, const ServerPlayer::Order& order, int64_t now, bool helpAsked = false);
};
