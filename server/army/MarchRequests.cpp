// Sending armies out on the map: harvests, attacks, scouts, camps, garrisons, lairs and rallies,
// and the lair fights the server fights itself.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "army/LairTimes.h"
#include "army/MarchRules.h"
#include "army/MarchScouting.h"
#include "army/ServerMarches.h"
#include "army/ServerRallies.h"
#include "city/ServerPrison.h"
#include "protocol/MessageIds.h"
#include "quests/QuestProgress.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

using March = ServerMapPlayer::March;

constexpr int32_t kFoodProperty = 800001;
constexpr int32_t kOreProperty = 800003;
constexpr int64_t kLairFoodPerLevel = 500;
constexpr int64_t kLairExpPerLevel = 50;
// An attack's refusals the march preparation tells apart: an ally's place, a protected city.
constexpr int32_t kAllysPlace = 20008;
constexpr int32_t kProtectedCity = 20010;
// A march past the city's limits: one more than it sends at once, or more troops than one takes.
constexpr int32_t kMarchLimit = 20011;

ServerWorldMap::Cell marchTarget(RequestContext& c, int32_t row, int32_t column)
{
    return c.service.worldMap().cellAt(row, column, c.service.players(), c.now);
}

// The refusal of one march more than the city may have out at once; empty when it may send one.
WireBytes refusedMarchCount(RequestContext& c)
{
    const ServerPlayer& player = c.player();
    const int32_t most = c.service.marchRules().marchCount(player, c.service.shopRules(),
                                                           c.service.wonder().titleOf(player.id), c.now);
    if (static_cast<int64_t>(player.map.marches.size()) >= most) return errorPayload(kMarchLimit, {});
    return {};
}

// The refusal of more troops than one march of the player's takes; empty when they fit.
WireBytes refusedTroopSize(RequestContext& c, const ServerMarches::Troops& troops)
{
    const ServerPlayer& player = c.player();
    int64_t total = 0;
    for (const auto& entry : troops) total += entry.second;
    const int32_t size = c.service.marchRules().troopSize(player, c.service.shopRules(),
                                                          c.service.wonder().titleOf(player.id),
                                                          ServerPrison::held(c.service, player, c.now), c.now);
    if (total > size) return errorPayload(kMarchLimit, {});
    return {};
}

// Sends the troops when the city may send them and has them; the common march reply either way.
WireBytes sendTroops(RequestContext& c, March march, const ServerMarches::Troops& troops)
{
    ServerPlayer& player = c.player();
    WireBytes refused = refusedMarchCount(c);
    if (!refused.empty()) return refused;
    WireBytes lacking = ServerMarches::checkTroops(player, c.service.troopRules(), troops);
    if (!lacking.empty()) return lacking;
    refused = refusedTroopSize(c, troops);
    if (!refused.empty()) return refused;
    march.troops = troops;
    const March& started = ServerMarches::start(c.service, player, march, c.now);
    return ServerMarches::marchReply(player, started, c.service.worldMap(), c.service.players(), c.now);
}

March marchTo(int32_t kind, int32_t row, int32_t column, int64_t owner = -1)
{
    March march;
    march.kind = kind;
    march.targetRow = row;
    march.targetColumn = column;
    march.targetOwner = owner;
    return march;
}

// The rally wait of a picked option; nothing for an index the list has no entry at.
std::optional<int64_t> rallyWait(RequestContext& c, int32_t index)
{
    const std::vector<int64_t>& waits = c.service.worldMap().rallyDurations();
    if (index == 0 && waits.empty()) return 0;
    if (index < 0 || static_cast<size_t>(index) >= waits.size()) return std::nullopt;
    return waits[static_cast<size_t>(index)];
}

// A city or camp of someone else's, of the owner the client named.
bool othersPlace(RequestContext& c, const ServerWorldMap::Cell& cell, int32_t type, int64_t owner)
{
    return cell.type == type && cell.owner == owner && owner != c.player().id;
}

// The refusal of an attack on an ally's city or camp, or on a city under protection; empty when
// the place may be attacked.
WireBytes refusedAttack(RequestContext& c, const ServerWorldMap::Cell& cell)
{
    if (c.service.alliances().allies(c.player().id, cell.owner)) return errorPayload(kAllysPlace, {});
    const int64_t lord = cell.type == ServerWorldMap::kCity ? c.service.findPlayerId(cell.owner) : -1;
    if (lord >= 0 && ServerMarches::isProtected(c.service.player(static_cast<size_t>(lord)), c.now))
        return errorPayload(kProtectedCity, {});
    return {};
}

// An attack on a city or camp that set out ends the attacker's own protection.
WireBytes sendAttack(RequestContext& c, const March& march, const ServerMarches::Troops& troops)
{
    WireBytes reply = sendTroops(c, march, troops);
    if (readBigEndian32(reply.data() + 4) == 0) ServerMarches::endProtection(c.player());
    return reply;
}

WireBytes harvest(RequestContext& c)
{
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    if (marchTarget(c, row, column).type != ServerWorldMap::kSite) return errorPayload(MessageError::kUnknown, {});
    return sendTroops(c, marchTo(ServerMapPlayer::kHarvest, row, column), *troops);
}

WireBytes attackCity(RequestContext& c)
{
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    const int64_t owner = c.in.int64();
    const int32_t rally = c.in.int32();
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    const std::optional<int64_t> wait = rallyWait(c, rally);
    const ServerWorldMap::Cell cell = marchTarget(c, row, column);
    if (!wait || !othersPlace(c, cell, ServerWorldMap::kCity, owner)) return errorPayload(MessageError::kUnknown, {});
    WireBytes refused = refusedAttack(c, cell);
    if (!refused.empty()) return refused;
    March march = marchTo(ServerMapPlayer::kAttackCity, row, column, owner);
    march.rally = *wait;
    return sendAttack(c, march, *troops);
}

WireBytes attackCamp(RequestContext& c)
{
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    const int64_t owner = c.in.int64();
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    const ServerWorldMap::Cell cell = marchTarget(c, row, column);
    if (!othersPlace(c, cell, ServerWorldMap::kCamp, owner)) return errorPayload(MessageError::kUnknown, {});
    WireBytes refused = refusedAttack(c, cell);
    if (!refused.empty()) return refused;
    return sendAttack(c, marchTo(ServerMapPlayer::kAttackCamp, row, column, owner), *troops);
}

WireBytes attackWonder(RequestContext& c)
{
    const int32_t rally = c.in.int32();
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    const std::optional<int64_t> wait = rallyWait(c, rally);
    if (!wait) return errorPayload(MessageError::kUnknown, {});
    March march = marchTo(ServerMapPlayer::kAttackWonder, -1, -1);
    march.rally = *wait;
    return sendTroops(c, march, *troops);
}

WireBytes camp(RequestContext& c)
{
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    if (!c.service.worldMap().inside(row, column) || marchTarget(c, row, column).type != ServerWorldMap::kVacant)
        return errorPayload(MessageError::kUnknown, {});
    return sendTroops(c, marchTo(ServerMapPlayer::kCamp, row, column), *troops);
}

WireBytes attackLair(RequestContext& c)
{
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    if (marchTarget(c, row, column).type != ServerWorldMap::kLair) return errorPayload(MessageError::kUnknown, {});
    // An army sent with no lair attack left could not fight there; its fight spends one.
    if (LairTimes::left(c.player().map, c.now) <= 0) return errorPayload(MessageError::kNotEnough, {});
    return sendTroops(c, marchTo(ServerMapPlayer::kLair, row, column), *troops);
}

WireBytes garrison(RequestContext& c)
{
    const int64_t ally = c.in.int64();
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    if (ally == -1) return sendTroops(c, marchTo(ServerMapPlayer::kGarrisonWonder, -1, -1), *troops);
    // Only a member of the player's own alliance takes in troops.
    const int64_t index = c.service.findPlayerId(ally);
    const ServerPlayer& self = c.player();
    if (index < 0 || ally == self.id || !c.service.alliances().allies(self.id, ally) ||
        !othersPlace(c, marchTarget(c, row, column), ServerWorldMap::kCity, ally))
        return errorPayload(MessageError::kUnknown, {});
    return sendTroops(c, marchTo(ServerMapPlayer::kGarrison, row, column, ally), *troops);
}

WireBytes joinRally(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    const int64_t index = location.kind == 0 ? c.service.findPlayerId(location.owner) : -1;
    // Only allies join a rally.
    if (index < 0 || location.owner == c.player().id || !c.service.alliances().allies(c.player().id, location.owner))
        return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& leader = c.service.player(static_cast<size_t>(index));
    const March* rally = ServerMarches::find(leader, location, c.now);
    if (rally == nullptr || c.now >= rally->start + rally->rally) return errorPayload(MessageError::kRallyOver, {});
    const bool againstLord = rally->kind == ServerMapPlayer::kAttackCity;
    // An open slot, and room in the rally for the troops.
    const ServerRallies::Join join = ServerRallies::admit(c.service, c.player(), leader, *rally, *troops, c.now);
    if (!join.refusal.empty()) return join.refusal;
    // The troops gather at the leader's city before it sets off.
    WireBytes reply = sendTroops(c, marchTo(ServerMapPlayer::kJoinRally, rally->sourceRow, rally->sourceColumn, leader.id),
                                 *troops);
    if (readBigEndian32(reply.data() + 4) == 0)
        ServerRallies::take(c.service, leader, *rally, join.slot, c.player().id, c.player().map.marches.back().id);
    // A member who joins a rally on a city attacks its lord with it.
    if (againstLord && readBigEndian32(reply.data() + 4) == 0)
        QuestProgress::count(c.player(), QuestProgress::kAttackPlayer, 1);
    return reply;
}

WireBytes scout(RequestContext& c)
{
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    const int64_t owner = c.in.int64();
    if (!c.in.ok()) return {};
    const bool wonder = row == -1 && column == -1 && owner == -1;
    if (!wonder) {
        const ServerWorldMap::Cell cell = marchTarget(c, row, column);
        if (!othersPlace(c, cell, ServerWorldMap::kCity, owner) && !othersPlace(c, cell, ServerWorldMap::kCamp, owner))
            return errorPayload(MessageError::kUnknown, {});
    }
    // A scout takes no troops, but is one of the marches the city has out.
    WireBytes refused = refusedMarchCount(c);
    if (!refused.empty()) return refused;
    // Nobody holds the wonder: there is no one to scout.
    const std::optional<int32_t> level = MarchScouting::targetLevel(c.service, row, column, owner, c.now);
    if (!level) return errorPayload(MessageError::kMissing, {});
    // The ore the dialog asked for, or the ore there is.
    ServerPlayer& player = c.player();
    // A count the game data wrapped below zero must not pay the scout.
    const int64_t cost = std::max<int64_t>(0, MarchScouting::cost(c.service, player, *level));
    if (player.ore < cost) return errorPayload(MessageError::kNotEnough, WireFields().int32(kOreProperty).int64(player.ore));
    player.ore -= cost;
    const March& started =
        ServerMarches::start(c.service, player, marchTo(ServerMapPlayer::kScout, row, column, owner), c.now);
    WireFields w;
    w.int32(kOreProperty).int64(player.ore);
    ServerMarches::writeArmyBadge(w, player);
    ServerMarches::writeRecord(w, player, started, c.service.worldMap(), c.service.players(), c.now);
    return replyPayload(w);
}

WireBytes lairAutoRun(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    March* march = ServerMarches::find(player, location, c.now);
    if (march == nullptr || march->kind != ServerMapPlayer::kLair || !ServerMarches::staying(*march, c.now))
        return errorPayload(MessageError::kUnknown, {});
    // The fight spends a lair attack, unless the army's fight was dealt (and paid) before.
    const bool dealt = player.campaign.fight && player.campaign.fight->mode == 1 && player.campaign.fight->march == march->id;
    if (!dealt && !LairTimes::spend(player.map, c.now)) return errorPayload(MessageError::kNotEnough, {});
    const ServerWorldMap::Cell lair = marchTarget(c, march->targetRow, march->targetColumn);
    const int32_t level = lair.type == ServerWorldMap::kLair ? lair.level : 1;
    // A seeded outcome: the more troops against the lair's level, the likelier the win.
    const uint64_t draw = ServerWorldMap::draw(static_cast<uint64_t>(player.id) * 7919ULL + static_cast<uint64_t>(march->id));
    const int64_t chance = std::clamp<int64_t>(50 + march->troopCount() / 10 - 10 * level, 5, 95);
    const bool won = static_cast<int64_t>(draw % 100) < chance;
    ServerMarches::callBack(*march, c.now);
    // The fight is over: a fight dealt for the army before pays nothing more.
    player.campaign.closeLairFight(march->id);
    QuestProgress::count(player, QuestProgress::kAttackLair, 1);

    WireFields w;
    w.int32(LairTimes::kProperty).int32(LairTimes::left(player.map, c.now));
    w.int32(0).int32(0);  // no item is used
    const int64_t exp = won ? kLairExpPerLevel * level : 0;
    c.service.heroRules().addExperience(player.hero, exp);
    w.int64(exp).int32(0);
    const int64_t food = kLairFoodPerLevel * level;
    if (won) {
        player.food += food;
        w.int32(1).int32(0).int64(food).int32(kFoodProperty).int64(player.food);
        w.int32(1).int32(1).int32(kFoodProperty).int64(food);
    } else {
        w.int32(0).int32(0);
    }
    w.int32(player.hero.level).int64(player.hero.exp).int32(player.hero.skillPoints);
    return replyPayload(w);
}

}  // namespace

void addMarchRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kMapHarvest, harvest, Access::Player, true);
    table.add(MessageId::kMapAttackCity, attackCity, Access::Player, true);
    table.add(MessageId::kMapScout, scout, Access::Player, true);
    table.add(MessageId::kMapCamp, camp, Access::Player, true);
    table.add(MessageId::kMapGarrison, garrison, Access::Player, true);
    table.add(MessageId::kMapAttackLair, attackLair, Access::Player, true);
    table.add(MessageId::kMapAttackWonder, attackWonder, Access::Player, true);
    table.add(MessageId::kMapAttackCamp, attackCamp, Access::Player, true);
    table.add(MessageId::kMapLairAutoRun, lairAutoRun, Access::Player, true);
    table.add(MessageId::kAllianceArmyJoin, joinRally, Access::Player, true);
}
