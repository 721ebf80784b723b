#include "army/ServerMarches.h"

#include <algorithm>
#include <cmath>

#include "army/MarchRules.h"
#include "army/MarchScouting.h"
#include "mail/ServerReports.h"
#include "protocol/MessageIds.h"
#include "quests/QuestProgress.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"

namespace {

constexpr int32_t kMostTroopEntries = 64;
constexpr int64_t kCarriedPerTroop = 10;
constexpr int64_t kShortestHarvest = 1000;
constexpr int64_t kHourMs = 3600000;
// Without a harvest rate for the site's level, this much an hour.
constexpr int64_t kFallbackHarvestPerHour = 1000;
// How long an army waits at a lair for its fight, and camps or garrisons until called back.
constexpr int64_t kLairWait = 10 * 60000;
constexpr int64_t kLongStay = 8 * kHourMs;
constexpr int32_t kMostLossPercent = 20;
// A fight's shares of a soldier are counted in hundred-thousandths.
constexpr int64_t kLossUnit = 100000;
// Of an attack's losses, the share that comes home wounded when the hospital has room.
constexpr int64_t kWoundedPercent = 50;
constexpr int32_t kArmyBadgeProperty = 800507;

constexpr int32_t kOrderTypeMarch = 3;
// The push of the player's troops.
constexpr int32_t kTroopsPush = 51006;

using March = ServerMapPlayer::March;

std::pair<int32_t, int32_t> targetOf(const March& march, const ServerWorldMap& map)
{
    if (march.targetRow == -1 && march.targetColumn == -1) return {map.wonderRow(), map.wonderColumn()};
    return {march.targetRow, march.targetColumn};
}

ServerPlayer::Troop* heldTroop(ServerPlayer& player, int32_t id)
{
    for (ServerPlayer::Troop& troop : player.troops) {
        if (troop.id == id) return &troop;
    }
    return nullptr;
}

int64_t* storedResource(ServerPlayer& player, int32_t property)
{
    switch (property) {
        case 800001: return &player.food;
        case 800002: return &player.silver;
        case 800003: return &player.ore;
        case 800004: return &player.militia;
        default: return nullptr;
    }
}

// The troop drawn for the march: its largest group's; none for a march without troops.
int32_t drawnTroop(const March& march)
{
    int32_t id = 0;
    int32_t most = 0;
    for (const auto& [troop, count] : march.troops) {
        if (count > most) {
            most = count;
            id = troop;
        }
    }
    return id;
}

// The owner of another harvest gathering at the march's site when it gets there; null for none.
const ServerPlayer* harvesterAt(const std::vector<ServerPlayer>& players, const March& march)
{
    const int64_t at = march.arrival();
    for (const ServerPlayer& other : players) {
        for (const March& gathering : other.map.marches) {
            if (&gathering != &march && gathering.kind == ServerMapPlayer::kHarvest && gathering.stage >= 2 &&
                gathering.stay > 0 && gathering.targetRow == march.targetRow &&
                gathering.targetColumn == march.targetColumn && gathering.arrival() <= at && at < gathering.stayEnd())
                return &other;
        }
    }
    return nullptr;
}

// A fight's losses of one side's groups: a seeded share of each, as large against a side as
// strong as its own, smaller against a weaker one and larger against a stronger one, up to a
// fifth. The part of a soldier a share leaves over is lost when a draw of the server's falls below
// it, so that a group loses its share on average however small it is. Of the losses a share is
// wounded, while the owner's hospital (his city's "wounded_max") has room, and lies in it. `own`
// and `against` are the two sides' head counts before the fight.
std::vector<ServerMarches::Casualties> takeLosses(GameService& service, ServerPlayer& owner,
                                                  ServerMarches::Troops& groups, uint64_t key, int64_t own,
                                                  int64_t against)
{
    const ShopRules& city = service.shopRules();
    const auto percent = static_cast<int64_t>(ServerWorldMap::draw(key) % (kMostLossPercent + 1));
    // The other side against this one, in thousandths; beyond what reaches the cap it adds nothing.
    const int64_t ratio =
        own > 0 ? std::min<int64_t>(std::max<int64_t>(against, 0), own * kMostLossPercent) * 1000 / own : 0;
    int64_t room = city.effect(owner.buildings, "wounded_max");
    for (const ServerPlayer::Troop& troop : owner.troops) room -= troop.wounded;
    std::vector<ServerMarches::Casualties> casualties;
    for (auto& [id, count] : groups) {
        ServerMarches::Casualties group;
        group.troop = id;
        group.sent = count;
        const int64_t share =
            std::min<int64_t>(int64_t{count} * percent * ratio, int64_t{count} * kMostLossPercent * 1000);
        const int64_t part = share % kLossUnit;
        const bool partLost =
            part > 0 && static_cast<int64_t>((uint64_t{service.draw()} * kLossUnit) >> 32) < part;
        const auto lost = static_cast<int32_t>(share / kLossUnit + (partLost ? 1 : 0));
        group.wounded = static_cast<int32_t>(
            std::clamp<int64_t>(lost * kWoundedPercent / 100, 0, std::max<int64_t>(room, 0)));
        group.dead = lost - group.wounded;
        room -= group.wounded;
        count -= lost;
        if (group.wounded > 0) {
            ServerPlayer::Troop* held = heldTroop(owner, id);
            if (held == nullptr) {
                owner.troops.push_back({id, 0, 0});
                held = &owner.troops.back();
            }
            held->wounded += group.wounded;
        }
        casualties.push_back(group);
    }
    return casualties;
}

// Another player's stores, read, spent or told of here, or his troops changed, are counted to the
// time first, as a request of his own would count them.
void countStores(GameService& service, size_t owner, int64_t at)
{
    service.production().fold(service.player(owner), at);
}

// The winner of a city takes up to `capacity` of the one resource the lord holds most of beyond
// what his storehouses protect, as the march's load. His stores stand as they were when the army
// got there; what they make from then on counts with what was left, and he is told his stock now.
void plunder(GameService& service, size_t owner, March& march, int64_t capacity, int64_t now)
{
    ServerPlayer& lord = service.player(owner);
    const ShopRules& city = service.shopRules();
    struct Stock
    {
        int32_t property;
        const char* protection;
    };
    int64_t most = 0;
    int32_t property = 0;
    for (const Stock stock : {Stock{800001, "food_protection"}, Stock{800002, nullptr}, Stock{800003, "ore_protection"}}) {
        const int64_t held = *storedResource(lord, stock.property);
        const int64_t open = held - (stock.protection != nullptr ? city.effect(lord.buildings, stock.protection) : 0);
        if (open > most) {
            most = open;
            property = stock.property;
        }
    }
    const int64_t taken = std::min(most, capacity);
    if (taken <= 0) return;
    *storedResource(lord, property) -= taken;
    march.load = taken;
    march.loadProperty = property;
    countStores(service, owner, now);
    WireFields notice;
    notice.int32(1).int32(0).int64(-taken).int32(property).int64(*storedResource(lord, property));
    lord.pushes.push_back(pushPayload(MessageId::kNotifyNoticeGroup, notice.bytes()));
}

// A stay is over: a harvest's load leaves its site.
void endStay(ServerWorldMap& map, March& march)
{
    march.stayEnded = true;
    if (march.kind == ServerMapPlayer::kHarvest) {
        const auto [row, column] = targetOf(march, map);
        map.takeFromSite(row, column, march.load);
    }
}

}  // namespace

std::optional<ServerMarches::Troops> ServerMarches::readTroops(PayloadReader& in)
{
    const int32_t entries = in.int32();
    if (!in.ok() || entries < 0 || entries > kMostTroopEntries) return std::nullopt;
    Troops troops;
    for (int32_t i = 0; i < entries; ++i) {
        const int32_t id = in.int32();
        const int32_t count = in.int32();
        troops.emplace_back(id, count);
    }
    if (!in.ok()) return std::nullopt;
    return troops;
}

WireBytes ServerMarches::checkTroops(const ServerPlayer& player, const TroopRules& rules, const Troops& troops)
{
    int64_t total = 0;
    for (const auto& [id, count] : troops) {
        const TroopRules::Troop* troop = rules.troop(id);
        // The client writes every row it offered, untouched ones with a count of 0.
        if (count < 0 || (count > 0 && (troop == nullptr || troop->type == "defence")))
            return errorPayload(MessageError::kUnknown, {});
        int64_t asked = 0;
        for (const auto& [other, otherCount] : troops) {
            if (other == id) asked += otherCount;
        }
        const ServerPlayer::Troop* held = nullptr;
        for (const ServerPlayer::Troop& troop : player.troops) {
            if (troop.id == id) held = &troop;
        }
        if (asked > (held != nullptr ? held->count : 0)) {
            WireFields w;
            w.int32(id);
            if (held != nullptr) writeTroop(w, player, *held);
            return errorPayload(MessageError::kMissing, w);
        }
        total += count;
    }
    if (total == 0) return errorPayload(MessageError::kUnknown, {});
    return {};
}

ServerMarches::March& ServerMarches::start(GameService& service, ServerPlayer& player, March march, int64_t now)
{
    // Judged as the client judged it before sending, with every troop still at home.
    const bool starving = service.production().starving(player, now);
    Troops sent;
    for (const auto& [id, count] : march.troops) {
        if (count == 0) continue;
        if (ServerPlayer::Troop* held = heldTroop(player, id)) held->count -= count;
        auto same = std::find_if(sent.begin(), sent.end(), [id = id](const auto& entry) { return entry.first == id; });
        if (same != sent.end()) {
            same->second += count;
        } else {
            sent.emplace_back(id, count);
        }
    }
    march.troops = std::move(sent);
    march.id = ++player.lastOrderId;
    march.start = now;
    march.sourceRow = player.cityRow;
    march.sourceColumn = player.cityColumn;
    // The wonder's march goes by its distance, which the rules know it by.
    const MarchRules& rules = service.marchRules();
    march.move = rules.marchTime(march.sourceRow, march.sourceColumn, march.targetRow, march.targetColumn,
                                 rules.slowestSpeed(march.troops),
                                 rules.speedBonus(player, service.shopRules(), service.wonder().titleOf(player.id),
                                                  starving, now));
    // The way home is walked at the army's own pace, whatever hastens the way out.
    march.back = march.move;
    march.stage = 1;
    player.map.marches.push_back(march);
    return player.map.marches.back();
}

WireBytes ServerMarches::marchReply(const ServerPlayer& player, const March& march, const ServerWorldMap& map,
                                    const std::vector<ServerPlayer>& players, int64_t now)
{
    WireFields w;
    writeTroops(w, player);
    writeArmyBadge(w, player);
    writeRecord(w, player, march, map, players, now);
    return replyPayload(w);
}

ServerMarches::Location ServerMarches::readLocation(PayloadReader& in)
{
    Location location;
    location.kind = in.int32();
    if (location.kind == 0) {
        location.owner = in.int64();
        location.order = in.int32();
    } else if (location.kind == 1 || location.kind == 2) {
        location.row = in.int32();
        location.column = in.int32();
    }
    return location;
}

ServerMarches::March* ServerMarches::find(ServerPlayer& player, const Location& location, int64_t now)
{
    for (March& march : player.map.marches) {
        switch (location.kind) {
            case 0:
                if (location.owner == player.id && location.order == march.id) return &march;
                break;
            case 1:
            case 2:
                if (march.kind == (location.kind == 1 ? ServerMapPlayer::kCamp : ServerMapPlayer::kGarrison) &&
                    staying(march, now) && march.targetRow == location.row && march.targetColumn == location.column)
                    return &march;
                break;
            default:
                break;
        }
    }
    return nullptr;
}

std::vector<ServerMarches::Casualties> ServerMarches::fight(GameService& service, ServerPlayer& player,
                                                            March& march, int64_t against)
{
    return takeLosses(service, player, march.troops,
                      static_cast<uint64_t>(player.id) * 1000003ULL + static_cast<uint64_t>(march.id),
                      march.troopCount(), against);
}

bool ServerMarches::isProtected(const ServerPlayer& lord, int64_t at)
{
    return lord.hero.boostLeft(ServerHeroPlayer::kProtection, at) > 0;
}

void ServerMarches::endProtection(ServerPlayer& player)
{
    std::erase_if(player.hero.boosts,
                  [](const ServerHeroPlayer::Boost& boost) { return boost.type == ServerHeroPlayer::kProtection; });
}

WireBytes ServerMarches::troopsPush(const ServerPlayer& player)
{
    WireFields w;
    writeTroops(w, player);
    return pushPayload(kTroopsPush, w);
}

void ServerMarches::settleSite(GameService& service, size_t index, const March& march, int64_t now,
                               std::vector<WireBytes>& pushes, Changes& changes)
{
    const int64_t at = march.arrival();
    for (;;) {
        size_t owner = 0;
        March* next = nullptr;
        int64_t nextAt = 0;
        for (size_t i = 0; i < service.players().size(); ++i) {
            for (March& other : service.player(i).map.marches) {
                if (&other == &march || other.kind != ServerMapPlayer::kHarvest || other.targetRow != march.targetRow ||
                    other.targetColumn != march.targetColumn)
                    continue;
                // An arrival before this one, or a stay over by then.
                const bool arrival = other.stage < 2 && other.arrival() < at;
                const bool stayOver = other.stage >= 2 && !other.stayEnded && other.stayEnd() <= at;
                if (!arrival && !stayOver) continue;
                const int64_t due = arrival ? other.arrival() : other.stayEnd();
                if (next == nullptr || due < nextAt) {
                    next = &other;
                    owner = i;
                    nextAt = due;
                }
            }
        }
        if (next == nullptr) return;
        ServerPlayer& holder = service.player(owner);
        if (next->stage < 2) {
            arrive(service, owner, *next, now, pushes, changes);
            WireBytes told = changePush(holder, *next, service.worldMap(), service.players(), now);
            (owner == index ? pushes : holder.pushes).push_back(std::move(told));
        } else {
            endStay(service.worldMap(), *next);
        }
        if (owner != index && std::find(changes.others.begin(), changes.others.end(), owner) == changes.others.end())
            changes.others.push_back(owner);
    }
}

void ServerMarches::arrive(GameService& service, size_t index, March& march, int64_t now,
                           std::vector<WireBytes>& pushes, Changes& changes)
{
    ServerPlayer& player = service.player(index);
    const ServerWorldMap& map = service.worldMap();
    const std::vector<ServerPlayer>& players = service.players();
    const auto [row, column] = targetOf(march, map);
    const ServerWorldMap::Cell cell = map.cellAt(row, column, players, march.arrival());
    march.stay = 0;
    ServerReports::Arrival report;
    report.march = &march;
    report.sent = march.troops;
    switch (march.kind) {
        case ServerMapPlayer::kHarvest:
            if (cell.type != ServerWorldMap::kSite) break;
            // One army gathers at a site at a time: a later one turns back, whichever is handled first.
            settleSite(service, index, march, now, pushes, changes);
            report.occupier = harvesterAt(players, march);
            if (report.occupier != nullptr) {
                report.occupierIsAlly =
                    report.occupier->id != player.id && service.alliances().allies(player.id, report.occupier->id);
                break;
            }
            {
                // What is left of the site once the harvests before it took their loads.
                const ServerWorldMap::Cell site = map.cellAt(row, column, players, march.arrival());
                if (site.type != ServerWorldMap::kSite) break;
                march.load = std::min(site.amount, static_cast<int64_t>(march.troopCount()) * kCarriedPerTroop);
                march.loadProperty = site.property;
                const int64_t perHour = map.harvestPerHour(site.level);
                const int64_t rate = perHour > 0 ? perHour : kFallbackHarvestPerHour;
                march.stay = std::max(kShortestHarvest, march.load * kHourMs / rate);
            }
            break;
        case ServerMapPlayer::kLair:
            if (cell.type == ServerWorldMap::kLair) march.stay = kLairWait;
            break;
        case ServerMapPlayer::kAttackCity:
        case ServerMapPlayer::kAttackCamp:
        case ServerMapPlayer::kAttackWonder:
            // The fight is over at once.
            attack(service, index, march, cell, report, now, changes);
            break;
        case ServerMapPlayer::kCamp:
            if (cell.type == ServerWorldMap::kVacant && map.inside(row, column)) march.stay = kLongStay;
            break;
        case ServerMapPlayer::kGarrison:
        case ServerMapPlayer::kGarrisonWonder:
            march.stay = kLongStay;
            break;
        case ServerMapPlayer::kScout: {
            // A city hidden from scouts shows them nothing, whatever they draw.
            const int64_t lord = cell.type == ServerWorldMap::kCity && cell.owner == march.targetOwner
                                     ? service.findPlayerId(cell.owner)
                                     : -1;
            report.hidden = lord >= 0 &&
                            MarchScouting::hidden(service.player(static_cast<size_t>(lord)), march.arrival());
            if (!report.hidden) report.unseen = !MarchScouting::sees(service, player, march);
            break;
        }
        default:
            break;
    }
    // A city found protected, or an ally's, was not attacked.
    if (march.kind == ServerMapPlayer::kAttackCity && report.unfought == ServerReports::Arrival::Unfought::None)
        QuestProgress::count(player, QuestProgress::kAttackPlayer, 1);
    // A march saved before its way home was kept walks home as long as it set out to walk.
    if (march.back <= 0) march.back = march.move;
    march.stage = 2;
    if (march.kind == ServerMapPlayer::kScout) {
        const int64_t scouted = service.findPlayerId(march.targetOwner);
        if (scouted >= 0) countStores(service, static_cast<size_t>(scouted), now);
    }
    ServerReports::marchArrived(player, report, map, players);
}

void ServerMarches::attack(GameService& service, size_t index, March& march, const ServerWorldMap::Cell& cell,
                           ServerReports::Arrival& report, int64_t now, Changes& changes)
{
    ServerPlayer& player = service.player(index);
    const int64_t at = march.arrival();
    const int64_t target = march.kind == ServerMapPlayer::kAttackWonder ? -1 : service.findPlayerId(march.targetOwner);
    const bool atCity = march.kind == ServerMapPlayer::kAttackCity && target >= 0 && cell.type == ServerWorldMap::kCity &&
                        cell.owner == march.targetOwner;
    const bool atCamp = march.kind == ServerMapPlayer::kAttackCamp && target >= 0 &&
                        cell.type == ServerWorldMap::kCamp && cell.owner == march.targetOwner;
    // A place that became an ally's, or a city that came under protection, while the army walked
    // is not fought: the army turns back.
    if ((atCity || atCamp) && service.alliances().allies(player.id, march.targetOwner)) {
        report.unfought = ServerReports::Arrival::Unfought::AllysPlace;
        return;
    }
    if (atCity && isProtected(service.player(static_cast<size_t>(target)), at)) {
        report.unfought = ServerReports::Arrival::Unfought::ProtectedCity;
        return;
    }
    // A lord of the server's own holds his city or camp as a player of its level would.
    const bool atLords = (march.kind == ServerMapPlayer::kAttackCity || march.kind == ServerMapPlayer::kAttackCamp) &&
                         cell.owner == march.targetOwner &&
                         cell.type == (march.kind == ServerMapPlayer::kAttackCity ? ServerWorldMap::kCity
                                                                                  : ServerWorldMap::kCamp) &&
                         ServerWorldMap::lordsPlace(cell, service.players());
    ServerWorldMap::LordHolding lord;
    if (atLords) lord = service.worldMap().lordHolding(cell, at);

    // Whoever stands at the place fights back and loses by the same rules: the lord of the city
    // with the troops at home, the camp, or the holders' garrisons at the wonder. Each side's
    // losses grow with the other side's head count.
    Troops home;
    std::vector<std::pair<size_t, Troops*>> sides;
    // Armies that stay at the place, by owner.
    std::vector<std::pair<size_t, March*>> camps;
    if (atCity) {
        for (const ServerPlayer::Troop& troop : service.player(static_cast<size_t>(target)).troops) {
            const TroopRules::Troop* rules = service.troopRules().troop(troop.id);
            if (troop.count > 0 && (rules == nullptr || rules->type != "defence")) home.emplace_back(troop.id, troop.count);
        }
        sides.emplace_back(static_cast<size_t>(target), &home);
    } else if (atCamp) {
        for (March& camp : service.player(static_cast<size_t>(target)).map.marches) {
            if (camp.kind == ServerMapPlayer::kCamp && camp.targetRow == march.targetRow &&
                camp.targetColumn == march.targetColumn && staying(camp, at)) {
                sides.emplace_back(static_cast<size_t>(target), &camp.troops);
                camps.emplace_back(static_cast<size_t>(target), &camp);
            }
        }
    } else if (march.kind == ServerMapPlayer::kAttackWonder && !service.wonder().isHolder(player)) {
        for (size_t i = 0; i < service.players().size(); ++i) {
            if (!service.wonder().isHolder(service.player(i))) continue;
            for (March& garrison : service.player(i).map.marches) {
                if (garrison.kind == ServerMapPlayer::kGarrisonWonder && staying(garrison, at)) {
                    sides.emplace_back(i, &garrison.troops);
                    camps.emplace_back(i, &garrison);
                }
            }
        }
    }
    int64_t defending = 0;
    for (const auto& [owner, groups] : sides) {
        for (const auto& [id, count] : *groups) defending += count;
    }
    for (const auto& [id, count] : lord.troops) defending += count;
    const int64_t attacking = march.troopCount();
    for (const Casualties& group : fight(service, player, march, defending)) {
        if (group.wounded > 0) report.wounded.emplace_back(group.troop, group.wounded);
        if (group.dead + group.wounded > 0) player.troopsChanged = true;
    }

    std::vector<size_t> defenders;
    int64_t defendersLost = 0;
    const uint64_t key = static_cast<uint64_t>(player.id) * 7919ULL + static_cast<uint64_t>(march.id);
    const Troops before = home;
    for (const auto& [owner, groups] : sides) {
        // He fights as he stood when the army got there: what his city makes after the fight stays his.
        countStores(service, owner, at);
        ServerPlayer& defender = service.player(owner);
        for (const Casualties& group :
             takeLosses(service, defender, *groups, key ^ (static_cast<uint64_t>(defender.id) * 1000003ULL),
                        defending, attacking)) {
            report.defendersWounded += group.wounded;
            report.defendersDead += group.dead;
            defendersLost += group.dead + group.wounded;
            if (group.dead + group.wounded > 0) defender.troopsChanged = true;
        }
        if (std::find(defenders.begin(), defenders.end(), owner) == defenders.end()) defenders.push_back(owner);
    }
    if (atCity) {
        ServerPlayer& lord = service.player(static_cast<size_t>(target));
        for (size_t i = 0; i < home.size(); ++i) {
            if (ServerPlayer::Troop* held = heldTroop(lord, home[i].first)) held->count -= before[i].second - home[i].second;
        }
    }
    // A lord has no hospital: his losses die, and come back as his place recovers.
    Troops lordLosses;
    if (atLords) {
        ServerPlayer standIn;
        standIn.id = cell.owner;
        for (const Casualties& group : takeLosses(service, standIn, lord.troops,
                                                  key ^ (static_cast<uint64_t>(cell.owner) * 1000003ULL), defending,
                                                  attacking)) {
            report.defendersWounded += group.wounded;
            report.defendersDead += group.dead;
            defendersLost += group.dead + group.wounded;
            lordLosses.emplace_back(group.troop, group.dead + group.wounded);
        }
    }
    report.defenders = static_cast<int32_t>(std::min<int64_t>(defending, INT32_MAX));
    const int64_t standing = march.troopCount();
    report.won = standing > defending - defendersLost;

    if (report.won && march.kind == ServerMapPlayer::kAttackCity && !defenders.empty()) {
        plunder(service, defenders.front(), march, standing * kCarriedPerTroop, now);
    }
    if (atLords) {
        // The winner of a lord's city takes the store he holds most of, up to what the army carries.
        if (report.won && march.kind == ServerMapPlayer::kAttackCity) {
            int64_t most = 0;
            for (const auto& [property, held] : {std::pair{800001, lord.food}, std::pair{800002, lord.silver},
                                                 std::pair{800003, lord.ore}}) {
                if (held > most) {
                    most = held;
                    march.loadProperty = property;
                }
            }
            march.load = std::min(most, standing * kCarriedPerTroop);
        }
        service.worldMap().lordLost(cell, lordLosses, march.loadProperty, march.load, at);
    }
    // Beaten armies at a camp or the wonder walk home with what is left of them.
    if (report.won) {
        for (const auto& [owner, beaten] : camps) {
            ServerPlayer& defender = service.player(owner);
            if (callBack(*beaten, at))
                defender.pushes.push_back(changePush(defender, *beaten, service.worldMap(), service.players(), now));
        }
    }
    if (report.won && march.kind == ServerMapPlayer::kAttackWonder && player.allianceId != -1 &&
        !service.wonder().isHolder(player) && !service.wonder().inTruce(at)) {
        const ServerAlliances::Alliance* alliance = service.alliances().find(player.allianceId);
        if (alliance != nullptr) {
            for (const auto& [title, holder] : service.wonder().hold().holders) {
                ServerWonder::retitle(service, holder, title, false, now);
                const int64_t other = service.findPlayerId(holder);
                if (other >= 0 && static_cast<size_t>(other) != index &&
                    std::find(changes.others.begin(), changes.others.end(), other) == changes.others.end())
                    changes.others.push_back(static_cast<size_t>(other));
            }
            service.wonder().capture(alliance->id, alliance->name, player.id, at);
            changes.wonder = true;
            for (size_t told : ServerWonder::announceKing(service, player.name)) {
                if (told != index && std::find(changes.others.begin(), changes.others.end(), told) == changes.others.end())
                    changes.others.push_back(told);
            }
        }
    }
    for (size_t owner : defenders) {
        ServerReports::defended(service.player(owner), report, player.id, service.worldMap(), service.players());
        if (std::find(changes.others.begin(), changes.others.end(), owner) == changes.others.end())
            changes.others.push_back(owner);
    }
}

bool ServerMarches::callBack(March& march, int64_t now)
{
    if (!staying(march, now)) return false;
    const int64_t stayed = now - march.arrival();
    // A harvest cut short carries what it gathered so far.
    if (march.kind == ServerMapPlayer::kHarvest && march.stay > 0)
        march.load = static_cast<int64_t>(static_cast<long double>(march.load) * stayed / march.stay);
    march.stay = stayed;
    return true;
}

bool ServerMarches::turnBack(March& march, const ServerWorldMap& map, int64_t now)
{
    if (march.stage >= 2) return false;
    const int64_t walked = std::clamp<int64_t>(now - march.start - march.rally, 0, march.move);
    // Where it turns: the way out as far as it has walked, so that it is seen walking home from
    // there.
    const auto [row, column] = targetOf(march, map);
    const auto part = [&](int32_t from, int32_t to) {
        if (march.move <= 0) return to;
        const long double share = static_cast<long double>(walked) / static_cast<long double>(march.move);
        return static_cast<int32_t>(std::llround(from + (static_cast<long double>(to) - from) * share));
    };
    march.targetRow = part(march.sourceRow, row);
    march.targetColumn = part(march.sourceColumn, column);
    // A rally still gathering stops gathering now: its army has not left the city.
    march.rally = std::clamp<int64_t>(now - march.start, 0, march.rally);
    march.move = walked;
    march.stay = 0;
    march.back = walked;
    march.load = 0;
    // Nothing to take from a site: it never got there.
    march.stayEnded = true;
    march.stage = 2;
    return true;
}

WireBytes ServerMarches::finish(ServerPlayer& player, const March& march, const ServerWorldMap& map,
                                const std::vector<ServerPlayer>& players)
{
    WireFields w;
    w.int32(kOrderTypeMarch).int32(march.id).int32(march.kind);
    map.writeSummary(w, player.id, players);
    w.int32(static_cast<int32_t>(march.troops.size()));
    for (const auto& [id, count] : march.troops) {
        ServerPlayer::Troop* held = heldTroop(player, id);
        if (held == nullptr) {
            player.troops.push_back({id, 0, 0});
            held = &player.troops.back();
        }
        held->count = count > INT32_MAX - held->count ? INT32_MAX : held->count + count;
    }
    // Told after every group is back, so that none counts as away.
    for (const auto& entry : march.troops) writeTroop(w, player, *heldTroop(player, entry.first));
    int64_t* stock = storedResource(player, march.loadProperty);
    const bool loaded = stock != nullptr && march.load > 0;
    // The load, then the army badge one lower: the march is no longer out.
    w.int32(loaded ? 2 : 1);
    if (loaded) {
        *stock += march.load;
        if (march.kind == ServerMapPlayer::kHarvest) QuestProgress::count(player, QuestProgress::kHarvest, march.load);
        w.int32(0).int64(march.load).int32(march.loadProperty).int64(*stock);
    }
    w.int32(0).int64(-1);
    writeArmyBadge(w, player);
    return pushPayload(MessageId::kNotifyOrderComplete, w);
}

std::vector<WireBytes> ServerMarches::advance(GameService& service, size_t index, int64_t now, Changes& changes)
{
    std::vector<WireBytes> pushes;
    ServerPlayer& player = service.player(index);
    ServerWorldMap& map = service.worldMap();
    std::vector<March>& marches = player.map.marches;
    for (size_t i = 0; i < marches.size();) {
        March& march = marches[i];
        if (march.stage < 2 && now >= march.arrival()) {
            arrive(service, index, march, now, pushes, changes);
            pushes.push_back(changePush(player, march, map, service.players(), now));
        }
        if (march.stage >= 2 && !march.stayEnded && now >= march.stayEnd()) endStay(map, march);
        if (march.stage >= 2 && now >= march.end()) {
            const March done = march;
            marches.erase(marches.begin() + static_cast<std::ptrdiff_t>(i));
            pushes.push_back(finish(player, done, map, service.players()));
            continue;
        }
        ++i;
    }
    return pushes;
}

int64_t ServerMarches::nextDue(const ServerPlayer& player)
{
    int64_t next = -1;
    for (const March& march : player.map.marches) {
        int64_t due = march.end();
        if (march.stage < 2) {
            due = march.arrival();
        } else if (!march.stayEnded) {
            due = march.stayEnd();
        }
        if (next == -1 || due < next) next = due;
    }
    return next;
}

WireBytes ServerMarches::changePush(const ServerPlayer& player, const March& march, const ServerWorldMap& map,
                                   const std::vector<ServerPlayer>& players, int64_t now)
{
    WireFields w;
    writeRecord(w, player, march, map, players, now);
    return pushPayload(MessageId::kNotifyOrderChange, w);
}

void ServerMarches::writeRecord(WireFields& out, const ServerPlayer& owner, const March& march,
                                const ServerWorldMap& map, const std::vector<ServerPlayer>& players, int64_t now)
{
    WireFields summary;
    map.writeSummary(summary, owner.id, players);
    writeRecord(out, summary.bytes(), march, now);
}

void ServerMarches::writeRecord(WireFields& out, const WireFields::Bytes& ownerSummary, const March& march, int64_t now)
{
    const int64_t duration = march.duration();
    const int64_t known = march.stage >= 2 ? 1 : 0;
    out.int32(kOrderTypeMarch).int32(march.id).int64(std::max<int64_t>(0, march.start + duration - now)).int64(duration);
    out.int32(0);  // no help asked
    out.int32(march.kind).int32(march.sourceRow).int32(march.sourceColumn).int32(march.targetRow).int32(march.targetColumn);
    out.int64(march.rally).int64(march.move).int64(march.stay * known).int64(march.back * known);
    out.int32(march.stage).int64(march.load).int32(drawnTroop(march));
    out.raw(ownerSummary);
}

void ServerMarches::writeInWindow(WireFields& out, const ServerWorldMap::Window& window, const ServerWorldMap& map,
                                  const std::vector<ServerPlayer>& players, int64_t now)
{
    std::vector<std::pair<const ServerPlayer*, const March*>> shown;
    for (const ServerPlayer& player : players) {
        for (const March& march : player.map.marches) {
            const auto [row, column] = targetOf(march, map);
            if (window.holds(march.sourceRow, march.sourceColumn) || window.holds(row, column))
                shown.emplace_back(&player, &march);
        }
    }
    out.int32(static_cast<int32_t>(shown.size()));
    for (const auto& [player, march] : shown) writeRecord(out, *player, *march, map, players, now);
}

void ServerMarches::writeTroop(WireFields& out, const ServerPlayer& player, const ServerPlayer::Troop& troop)
{
    int64_t away = 0;
    for (const March& march : player.map.marches) {
        for (const auto& [id, count] : march.troops) {
            if (id == troop.id) away += count;
        }
    }
    out.int32(troop.id).int32(troop.count).int32(troop.wounded).int32(static_cast<int32_t>(std::min<int64_t>(away, INT32_MAX)));
}

void ServerMarches::writeTroops(WireFields& out, const ServerPlayer& player)
{
    out.int32(static_cast<int32_t>(player.troops.size()));
    for (const ServerPlayer::Troop& troop : player.troops) writeTroop(out, player, troop);
}

void ServerMarches::writeArmyBadge(WireFields& out, const ServerPlayer& player)
{
    out.int32(kArmyBadgeProperty).int32(static_cast<int32_t>(player.map.marches.size()));
}
