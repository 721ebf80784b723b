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
    // An attack's other side, all its groups together, and who won.
    int32_t defenders = 0;
    int32_t defendersWounded = 0;
    int32_t defendersDead = 0;
    bool won = false;
    // An attack that did not fight: the city it found under protection, or an ally's place.
    enum class Unfought
    {
        None,
        ProtectedCity,
        AllysPlace,
    };
    Unfought unfought = Unfought::None;
    // A harvest that found another march gathering at the site: the owner of that march.
    const ServerPlayer* occupier = nullptr;
    bool occupierIsAlly = false;
    // A scout that got there but saw nothing.
    bool unseen = false;
    // A scout that found the city hidden from scouts.
    bool hidden = false;
};

// Mails the march's owner a scouting report for a scout (a failed one when it saw nothing or its
// target is gone, the hidden-city mail when the city was hidden from scouts), a battle report for
// an attack on a city, a camp or the wonder (for one that did not fight, the report that says
// why), and the occupied-site report for a harvest that found its site taken; other marches mail
// nothing.
void marchArrived(ServerPlayer& owner, const Arrival& arrival, const ServerWorldMap& map,
                  const std::vector<ServerPlayer>& players);
// Mails a defender of an attack the battle report from his side.
void defended(ServerPlayer& defender, const Arrival& arrival, int64_t attacker, const ServerWorldMap& map,
              const std::vector<ServerPlayer>& players);

}  // namespace ServerReports
