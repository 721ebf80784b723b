#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "map/ServerWorldMap.h"
#include "service/ServerPlayer.h"

// The reports the game mails a player about his own marches.
namespace ServerReports {

// Troop id and count.
using Troops = std::vector<std::pair<int32_t, int32_t>>;

// What a march that reached its target did there, as its report tells it.
struct Arrival
{
    const ServerMapPlayer::March* march = nullptr;  // after its work at the target
    Troops sent;                                    // as they set out
    Troops wounded;                                 // of those sent, back wounded; the rest lost died
};

// Mails the march's owner a scouting report for a scout (a failed one when its target is gone)
// and a battle report for an attack on a city, a camp or the wonder; other marches mail nothing.
void marchArrived(ServerPlayer& owner, const Arrival& arrival, const ServerWorldMap& map,
                  const std::vector<ServerPlayer>& players);

}  // namespace ServerReports
