/*
 * Turns what a march met at its target into a report mail and hands it to
 * ServerMailRecords::receive. marchArrived picks the report from the march's kind and the
 * arrival's flags, while defended writes the other side's copy of a battle. Both use battleBody,
 * so the two readers get the same layout and differ in content and result. Bodies are flat
 * sequences of fields, where a count must match the groups written after it. Map cells, camps and
 * garrisons are looked up as of the march's arrival, which is also the mail's time.
 */
#include "mail/ServerReports.h"

#include <algorithm>
#include <string>

#include "mail/ServerMailRecords.h"
#include "wire/WireFields.h"

namespace {

using March = ServerMapPlayer::March;

// Mail types from here to kCityScoutImmune. Battle and scouting reports carry a body; the others
// put their details, separated by commas, in the content alone.
constexpr int32_t kAllysSite = 8;
constexpr int32_t kCityProtected = 11;
constexpr int32_t kBattleReport = 12;
constexpr int32_t kScoutingReport = 13;
constexpr int32_t kScoutingFailed = 14;
constexpr int32_t kAllysCity = 15;
constexpr int32_t kSiteOccupied = 16;
constexpr int32_t kCityScoutImmune = 25;
constexpr int32_t kReportsBox = 1;
constexpr int32_t kResourceReward = 1;
constexpr int32_t kFood = 800001;
constexpr int32_t kSilver = 800002;
constexpr int32_t kOre = 800003;
// A side's counters after its first five: thirteen bonuses, one unlabelled value and loyalty.
constexpr int kUncountedSideValues = 15;

// Null for an id that is no player's, such as a server-made lord's. The pointer leads into
// `players` and holds only while that vector is not resized.
const ServerPlayer* reportPlayerOf(const std::vector<ServerPlayer>& players, int64_t id)
{
    for (const ServerPlayer& player : players) {
        if (player.id == id) return &player;
    }
    return nullptr;
}

int32_t clampedSum(int64_t sum)
{
    // Adding in 64 bits and clamping afterwards keeps large armies from wrapping: 2,000,000,000
    // and 1,000,000,000 give 2,147,483,647, and a negative sum gives 0.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

int32_t totalOf(const ServerReports::Troops& troops)
{
    int64_t sum = 0;
    for (const auto& [id, count] : troops) sum += count;
    return clampedSum(sum);
}

// The summary of whoever holds the place; the wonder and places nobody holds get a stand-in.
WireFields::Bytes summaryOf(int64_t owner, const ServerWorldMap& map,
                            const std::vector<ServerPlayer>& players)
{
    WireFields w;
    if (owner >= 0 && map.writeSummary(w, owner, players)) return w.bytes();
    return ServerMailRecords::summary(-1, "Wonder guards", -1, -1);
}

// The camp the owner keeps at the place at the time; null when there is none.
const March* campAt(const ServerPlayer& owner, int32_t row, int32_t column, int64_t at)
{
    // The stay includes its start and excludes its end: a camp that arrived at 1000 and stays
    // until 5000 is found at 1000 and at 4999, but not at 5000.
    for (const March& march : owner.map.marches) {
        if (march.kind == ServerMapPlayer::kCamp && march.targetRow == row && march.targetColumn == column &&
            march.stage >= 2 && at >= march.arrival() && at < march.stayEnd())
            return &march;
    }
    return nullptr;
}

// Whether the place still is the target's: his city or camp, or the wonder.
bool targetStands(const March& march, const ServerWorldMap& map, const std::vector<ServerPlayer>& players)
{
    // The wonder is addressed as -1,-1 and counts as standing without a look at the map.
    if (march.targetRow == -1 && march.targetColumn == -1) return true;
    // The owner is compared as well as the kind of place, so a city or camp that someone else has
    // since put there does not pass for the target.
    const ServerWorldMap::Cell cell =
        map.cellAt(march.targetRow, march.targetColumn, players, march.arrival());
    return (cell.type == ServerWorldMap::kCity || cell.type == ServerWorldMap::kCamp) &&
           cell.owner == march.targetOwner;
}

// The lord's name and his city's place, as the mails about a city that was not reached tell them.
std::string cityOfLord(const March& march, const std::vector<ServerPlayer>& players)
{
    const ServerPlayer* lord = reportPlayerOf(players, march.targetOwner);
    // Gives "Name,12,34" for a city at row 12, column 34. An unknown lord leaves the name empty
    // but keeps the comma, so the row and column stay second and third.
    return (lord != nullptr ? lord->name : std::string()) + "," + std::to_string(march.targetRow) + "," +
           std::to_string(march.targetColumn);
}

void writeUnit(WireFields& w, const ServerPlayer& owner, int32_t troop, int32_t count)
{
    w.int64(owner.id).string(owner.name).int32(troop).int32(count);
}

// A place that keeps no stores shows the three empty, so that its troops stand where a city's do.
void writeNoStores(WireFields& w)
{
    // The count must equal the number of properties in the loop below.
    w.int32(3);
    for (const int32_t property : {kFood, kSilver, kOre}) w.int32(kResourceReward).int32(property).int64(0);
}

// Row, column, target, the resources he keeps and every troop group at the place.
WireBytes scoutingBody(const March& march, const ServerWorldMap& map,
                       const std::vector<ServerPlayer>& players)
{
    const int32_t row = march.targetRow;
    const int32_t column = march.targetColumn;
    WireFields w;
    w.int32(row).int32(column).raw(summaryOf(march.targetOwner, map, players));
    const ServerPlayer* target = reportPlayerOf(players, march.targetOwner);
    // A player's target is a city only if his city stands at this very place; otherwise the place
    // is searched for his camp.
    const bool city = target != nullptr && target->cityRow == row && target->cityColumn == column;
    // A lord of the server's own shows what he holds, as it stood when the scout got there.
    const ServerWorldMap::Cell cell = map.cellAt(row, column, players, march.arrival());
    // A server-made lord has no ServerPlayer to read, so his holding is asked of the map and the
    // report is finished in this branch. The owner test keeps out a place that has passed to
    // someone else.
    if (target == nullptr && cell.owner == march.targetOwner && ServerWorldMap::lordsPlace(cell, players)) {
        const ServerWorldMap::LordHolding lord = map.lordHolding(cell, march.arrival());
        if (cell.type == ServerWorldMap::kCity) {
            w.int32(3);
            for (const auto& [property, amount] :
                 {std::pair{kFood, lord.food}, std::pair{kSilver, lord.silver}, std::pair{kOre, lord.ore}})
                w.int32(kResourceReward).int32(property).int64(amount);
        } else {
            writeNoStores(w);
        }
        // The count and the loop cover the same list, so these groups can be written directly,
        // unlike the filtered ones further down.
        w.int32(static_cast<int32_t>(lord.troops.size()));
        for (const auto& [troop, count] : lord.troops)
            w.int64(march.targetOwner).string(ServerWorldMap::lordName(march.targetOwner)).int32(troop).int32(count);
        return w.bytes();
    }
    if (city) {
        // The same three entries in the same order as writeNoStores, so the troops start at the
        // same place in either case.
        w.int32(3);
        for (const auto& [property, amount] :
             {std::pair{kFood, target->food}, std::pair{kSilver, target->silver},
              std::pair{kOre, target->ore}})
            w.int32(kResourceReward).int32(property).int64(amount);
    } else {
        writeNoStores(w);
    }
    // The groups go to a buffer of their own, because their count has to come before them and is
    // known only once the filtering is done.
    WireFields units;
    int32_t count = 0;
    if (city) {
        for (const ServerPlayer::Troop& troop : target->troops) {
            // An empty group is neither written nor counted; skipping just one of the two would
            // shift the fields that follow.
            if (troop.count <= 0) continue;
            writeUnit(units, *target, troop.id, troop.count);
            ++count;
        }
        // Allies garrisoned in the city.
        for (const ServerPlayer& ally : players) {
            // A garrison belongs to the march of the ally who sent it, so the marches of all
            // players are searched. It shows only if it was at this place when the scout arrived,
            // from its own arrival up to but not including the end of its stay.
            for (const March& garrison : ally.map.marches) {
                if (garrison.kind != ServerMapPlayer::kGarrison || garrison.targetRow != row ||
                    garrison.targetColumn != column || garrison.stage < 2 ||
                    march.arrival() < garrison.arrival() || march.arrival() >= garrison.stayEnd())
                    continue;
                for (const auto& [troop, troops] : garrison.troops) {
                    // Written under the ally's id and name, which tells his troops from the city
                    // lord's.
                    writeUnit(units, ally, troop, troops);
                    ++count;
                }
            }
        }
    } else if (const March* camp =
                   target != nullptr ? campAt(*target, row, column, march.arrival()) : nullptr) {
        // A camp's troops are those its march carries, not the ones listed in its owner's city.
        for (const auto& [troop, troops] : camp->troops) {
            writeUnit(units, *target, troop, troops);
            ++count;
        }
    }
    // With no city and no camp this writes a count of 0 and no groups.
    w.int32(count).raw(units);
    return w.bytes();
}

// Attacker and defenders both go through here, which keeps their layouts alike. The summary comes
// as encoded bytes and is spliced in unchanged.
void writeSide(WireFields& w, const WireFields::Bytes& summary, int32_t total, int32_t wounded, int32_t dead)
{
    w.int32(1).raw(summary).int64(0);
    w.int32(total).int32(wounded).int32(dead).int32(0).int32(0);  // no traps counted
    for (int i = 0; i < kUncountedSideValues; ++i) w.int32(0);
    w.int64(0);  // no experience
}

// The place, the attacker's plunder, the attacker's side, then the defenders', and no hero taken.
WireBytes battleBody(int64_t attacker, const ServerReports::Arrival& arrival, const ServerWorldMap& map,
                     const std::vector<ServerPlayer>& players)
{
    const March& march = *arrival.march;
    const int32_t sent = totalOf(arrival.sent);
    const int32_t wounded = totalOf(arrival.wounded);
    // The march is seen after its work at the target, so its troops are those still marching.
    const int32_t back = totalOf(march.troops);
    // The dead are what remains: 1000 sent, 700 back and 200 wounded leave 100. The floor at 0
    // keeps a negative number out of the report should the parts exceed the whole.
    const int32_t dead = std::max(0, sent - back - wounded);
    WireFields w;
    w.int64(march.id).int32(march.targetRow).int32(march.targetColumn);
    // The plunder is a counted list of one entry, or of none when the march carries nothing.
    if (march.load > 0) {
        w.int32(1).int32(kResourceReward).int32(march.loadProperty).int64(march.load);
    } else {
        w.int32(0);
    }
    w.int32(0);
    WireFields attackerSummary;
    map.writeSummary(attackerSummary, attacker, players);
    writeSide(w, attackerSummary.bytes(), sent, wounded, dead);
    // The defenders form one side: the totals of all their groups stand under the summary of the
    // place's holder.
    writeSide(w, summaryOf(march.targetOwner, map, players), arrival.defenders, arrival.defendersWounded,
              arrival.defendersDead);
    w.int32(0);
    return w.bytes();
}

// Starts a report with what all of them share. The id stays 0 until the box assigns one.
ServerMailBox::Mail report(int32_t type, const March& march)
{
    ServerMailBox::Mail mail;
    mail.type = type;
    mail.box = kReportsBox;
    mail.sentAt = march.arrival();
    return mail;
}

}  // namespace

namespace ServerReports {

// Sends at most one mail a call. The owner is changed only by receive, after the mail has been
// built.
void marchArrived(ServerPlayer& owner, const Arrival& arrival, const ServerWorldMap& map,
                  const std::vector<ServerPlayer>& players)
{
    if (arrival.march == nullptr) return;
    const March& march = *arrival.march;
    switch (march.kind) {
        case ServerMapPlayer::kScout: {
            // Tested before `unseen`, so a hidden city is reported as such even if both flags are
            // set.
            if (arrival.hidden) {
                ServerMailBox::Mail hidden = report(kCityScoutImmune, march);
                hidden.content = cityOfLord(march, players);
                ServerMailRecords::receive(owner, std::move(hidden));
                return;
            }
            // scoutingBody runs only past this test; without it, a target that had moved away
            // would be reported as a place without troops.
            if (arrival.unseen || !targetStands(march, map, players)) {
                ServerMailBox::Mail failed = report(kScoutingFailed, march);
                failed.content = std::to_string(march.targetRow) + "," + std::to_string(march.targetColumn);
                ServerMailRecords::receive(owner, std::move(failed));
                return;
            }
            ServerMailBox::Mail scouted = report(kScoutingReport, march);
            scouted.body = scoutingBody(march, map, players);
            ServerMailRecords::receive(owner, std::move(scouted));
            return;
        }
        case ServerMapPlayer::kAttackCity:
        case ServerMapPlayer::kAttackCamp:
        case ServerMapPlayer::kAttackWonder: {
            // Settled before any battle figures are read, since an attack that did not fight has
            // none to tell.
            if (arrival.unfought != Arrival::Unfought::None) {
                // Whatever is not ProtectedCity counts as an ally's place, so a new Unfought value
                // would need a case of its own here.
                ServerMailBox::Mail turned = report(
                    arrival.unfought == Arrival::Unfought::ProtectedCity ? kCityProtected : kAllysCity, march);
                turned.content = cityOfLord(march, players);
                ServerMailRecords::receive(owner, std::move(turned));
                return;
            }
            ServerMailBox::Mail battle = report(kBattleReport, march);
            // The reader attacked and took no prisoners.
            battle.content = "1,0";
            // The result is told from the reader's side: 1 when the attack won. The defender's
            // copy turns it round.
            battle.result = arrival.won ? 1 : 0;
            battle.body = battleBody(owner.id, arrival, map, players);
            ServerMailRecords::receive(owner, std::move(battle));
            return;
        }
        case ServerMapPlayer::kHarvest: {
            // A harvest that found its site free sends no mail.
            if (arrival.occupier == nullptr) return;
            const std::string place = std::to_string(march.targetRow) + "," + std::to_string(march.targetColumn);
            ServerMailBox::Mail occupied = report(arrival.occupierIsAlly ? kAllysSite : kSiteOccupied, march);
            // An ally is named, as in "Name,12,34"; for anyone else only "12,34" is told.
            occupied.content = arrival.occupierIsAlly ? arrival.occupier->name + "," + place : place;
            ServerMailRecords::receive(owner, std::move(occupied));
            return;
        }
        default:
            return;
    }
}

// Looks at neither the march's kind nor `unfought`, so call it only for an attack that was fought.
// The attacker's id is passed in because the body needs his summary.
void defended(ServerPlayer& defender, const Arrival& arrival, int64_t attacker, const ServerWorldMap& map,
              const std::vector<ServerPlayer>& players)
{
    if (arrival.march == nullptr) return;
    ServerMailBox::Mail battle = report(kBattleReport, *arrival.march);
    // The reader defended.
    battle.content = "0,0";
    // `won` speaks for the attacker, so his victory is a 0 here and his defeat a 1.
    battle.result = arrival.won ? 0 : 1;
    battle.body = battleBody(attacker, arrival, map, players);
    ServerMailRecords::receive(defender, std::move(battle));
}

}  // namespace ServerReports
