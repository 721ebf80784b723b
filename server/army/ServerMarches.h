#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "items/ShopRules.h"
#include "mail/ServerReports.h"
#include "map/ServerWorldMap.h"
#include "service/ServerPlayer.h"
#include "troops/TroopRules.h"
#include "wire/WireFields.h"
#include "wire/WireFrames.h"

class GameService;
class PayloadReader;

// The players' armies on the map, on the server's clock: each march walks to its target, does
// its work there when it arrives, walks back and gives its troops and load to the city.
class ServerMarches
{
public:
    using March = ServerMapPlayer::March;
    using Troops = std::vector<std::pair<int32_t, int32_t>>;

    // A request's troop list; nothing when its count cannot be one.
    static std::optional<Troops> readTroops(PayloadReader& in);
    // The failure reply when the list sends nobody, names a troop that cannot march or more
    // than the city holds; empty when the troops can go.
    static WireBytes checkTroops(const ServerPlayer& player, const TroopRules& rules, const Troops& troops);

    // Takes the troops from the city and starts the march (its kind, target and troops filled
    // in) from the player's city, to walk as long as the march preparation told him.
    static March& start(GameService& service, ServerPlayer& player, March march, int64_t now);
    // The reply to most march requests: the troops, the army badge and the march.
    static WireBytes marchReply(const ServerPlayer& player, const March& march, const ServerWorldMap& map,
                                const std::vector<ServerPlayer>& players, int64_t now);

    // Where an army is, as requests about one name it.
    struct Location
    {
        int32_t kind = -1;  // 0 a march, 1 a camp, 2 a garrison in a city
        int64_t owner = -1;
        int32_t order = -1;
        int32_t row = -1;
        int32_t column = -1;
    };
    static Location readLocation(PayloadReader& in);
    // The player's army at the location; null when it has none there.
    static March* find(ServerPlayer& player, const Location& location, int64_t now);

    // What an attack cost one group of the march: of the troops sent, the dead and those
    // wounded, who are in the city's hospital from then on.
    struct Casualties
    {
        int32_t troop = 0;
        int32_t sent = 0;
        int32_t dead = 0;
        int32_t wounded = 0;
    };
    // The fight of an attack that has arrived, against `against` troops: each group loses a
    // seeded share that grows with their number, the part of a soldier left over by a draw of the
    // service's; of the losses a share is wounded, while the hospital (the city's "wounded_max")
    // has room for them.
    static std::vector<Casualties> fight(GameService& service, ServerPlayer& player, March& march,
                                         int64_t against);
    // Whether the lord's protection (his anti-attack boost) runs at the time: his city cannot be attacked.
    static bool isProtected(const ServerPlayer& lord, int64_t at);
    // An attack that sets out ends the attacker's own protection, run out or not.
    static void endProtection(ServerPlayer& player);
    // The push of the player's troops, as a fight left them.
    static WireBytes troopsPush(const ServerPlayer& player);

    // What an advance changed besides its player: the players an attack took troops, resources
    // or a camp from (each with the pushes that tell him), and whether the wonder changed hands.
    struct Changes
    {
        std::vector<size_t> others;
        bool wonder = false;
    };
    // Arrivals and ends up to `now` of the player's marches: each arrival's push of the changed
    // order and each end's push of the completed one, in order.
    static std::vector<WireBytes> advance(GameService& service, size_t index, int64_t now, Changes& changes);
    // The next arrival, end of a harvest or end of a march; -1 without marches.
    static int64_t nextDue(const ServerPlayer& player);

    // Ends a staying march's stay now, so that it walks home; false when it is not staying.
    static bool callBack(March& march, int64_t now);
    // Turns a march on its way out (or still gathering) home from where it is: it walks back as
    // long as it has walked out, and never arrives. False when it is not on its way out.
    static bool turnBack(March& march, const ServerWorldMap& map, int64_t now);
    // The push telling the client that one of its marches changed.
    static WireBytes changePush(const ServerPlayer& player, const March& march, const ServerWorldMap& map,
                                const std::vector<ServerPlayer>& players, int64_t now);

    // A march's full order record.
    static void writeRecord(WireFields& out, const ServerPlayer& owner, const March& march, const ServerWorldMap& map,
                            const std::vector<ServerPlayer>& players, int64_t now);
    // The same with the owner's summary given, for a march of someone who is not a player.
    static void writeRecord(WireFields& out, const WireFields::Bytes& ownerSummary, const March& march, int64_t now);
    // Every player's marches that start or end in the window, after their count.
    static void writeInWindow(WireFields& out, const ServerWorldMap::Window& window, const ServerWorldMap& map,
                              const std::vector<ServerPlayer>& players, int64_t now);
    // The player's troops with the count of each that is out marching, after their count.
    static void writeTroops(WireFields& out, const ServerPlayer& player);
    static void writeTroop(WireFields& out, const ServerPlayer& player, const ServerPlayer::Troop& troop);
    // The army badge: how many armies the player has out.
    static void writeArmyBadge(WireFields& out, const ServerPlayer& player);

    // Whether the march is at its target, its stay not over.
    static bool staying(const March& march, int64_t now)
    {
        return march.stage >= 2 && now >= march.arrival() && now < march.stayEnd();
    }

private:
    static void arrive(GameService& service, size_t index, March& march, int64_t now, std::vector<WireBytes>& pushes,
                       Changes& changes);
    // Harvests of any player at the march's site that arrived before it or ended their stay by
    // then, not handled yet: handled first, in time order; the player's own pushes join `pushes`.
    static void settleSite(GameService& service, size_t index, const March& march, int64_t now,
                           std::vector<WireBytes>& pushes, Changes& changes);
    // The fight of an attack that has arrived, with its defenders' losses, the plunder and the
    // wonder's capture; the defenders are mailed their report.
    static void attack(GameService& service, size_t index, March& march, const ServerWorldMap::Cell& cell,
                       ServerReports::Arrival& report, int64_t now, Changes& changes);
    static WireBytes finish(ServerPlayer& player, const March& march, const ServerWorldMap& map,
                            const std::vector<ServerPlayer>& players);
};
