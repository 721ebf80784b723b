// The player's armies: the list of its own and of those marching on it, one army's troops, and
// calling an army home.
#include <cstdint>

#include "army/ServerMarches.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

using March = ServerMapPlayer::March;

// Marches of others on their way to attack or scout the player.
std::vector<std::pair<const ServerPlayer*, const March*>> hostileMarches(RequestContext& c)
{
    std::vector<std::pair<const ServerPlayer*, const March*>> found;
    const int64_t self = c.player().id;
    for (const ServerPlayer& other : c.service.players()) {
        for (const March& march : other.map.marches) {
            const bool hostile = march.kind == ServerMapPlayer::kAttackCity || march.kind == ServerMapPlayer::kAttackCamp ||
                                 march.kind == ServerMapPlayer::kScout;
            if (hostile && march.targetOwner == self && march.stage < 2) found.emplace_back(&other, &march);
        }
    }
    return found;
}

WireBytes armyList(RequestContext& c)
{
    const int32_t kind = c.in.int32();
    if (!c.in.ok()) return {};
    if (kind != 0 && kind != 1) return errorPayload(MessageError::kUnknown, {});
    const ServerPlayer& player = c.player();
    const ServerWorldMap& map = c.service.worldMap();
    const auto hostile = hostileMarches(c);
    WireFields w;
    w.int32(static_cast<int32_t>(player.map.marches.size())).int32(static_cast<int32_t>(hostile.size()));
    if (kind == 1) {
        w.int32(static_cast<int32_t>(hostile.size()));
        for (const auto& [owner, march] : hostile) {
            w.int32(march->troopCount()).int32(march->troopCount()).int32(0);
            ServerMarches::writeRecord(w, *owner, *march, map, c.service.players(), c.now);
        }
        return replyPayload(w);
    }
    w.int32(static_cast<int32_t>(player.map.marches.size()));
    for (const March& march : player.map.marches) {
        // A settled camp is listed by its place, so that the army can be called back from it.
        const bool camped = march.kind == ServerMapPlayer::kCamp && ServerMarches::staying(march, c.now);
        w.int32(march.troopCount()).int32(march.troopCount()).int32(camped ? 1 : 0);
        if (camped) {
            map.writeCell(w, map.cellAt(march.targetRow, march.targetColumn, c.service.players(), c.now),
                          c.service.players(), c.now);
        } else {
            ServerMarches::writeRecord(w, player, march, map, c.service.players(), c.now);
        }
    }
    return replyPayload(w);
}

WireBytes armyDetail(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    const March* march = ServerMarches::find(player, location, c.now);
    if (march == nullptr) return errorPayload(MessageError::kMissing, {});
    WireFields w;
    w.int32(static_cast<int32_t>(march->troops.size()));
    for (const auto& [id, count] : march->troops) w.int64(player.id).string(player.name).int32(id).int32(count);
    w.int32(0);  // nobody reinforces it
    return replyPayload(w);
}

// Whether the player has an army at the location that is already walking home from there.
bool homeward(const ServerPlayer& player, const ServerMarches::Location& location, int64_t now)
{
    for (const March& march : player.map.marches) {
        if (march.stage < 2 || now < march.stayEnd()) continue;
        if (location.kind == 0 && location.owner == player.id && location.order == march.id) return true;
        const int32_t kind = location.kind == 1 ? ServerMapPlayer::kCamp : ServerMapPlayer::kGarrison;
        if ((location.kind == 1 || location.kind == 2) && march.kind == kind && march.targetRow == location.row &&
            march.targetColumn == location.column)
            return true;
    }
    return false;
}

WireBytes armyReturn(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    const WireFields reply = WireFields().int32(0);  // no lair badge
    March* march = ServerMarches::find(player, location, c.now);
    // One on its way home already is where the player wants it.
    if (march == nullptr || (march->stage >= 2 && !ServerMarches::staying(*march, c.now)))
        return homeward(player, location, c.now) ? replyPayload(reply) : errorPayload(MessageError::kMissing, {});
    if (march->stage < 2) {
        ServerMarches::turnBack(*march, c.service.worldMap(), c.now);
        player.pushes.push_back(
            ServerMarches::changePush(player, *march, c.service.worldMap(), c.service.players(), c.now));
    } else {
        ServerMarches::callBack(*march, c.now);
    }
    // An army called back from a lair leaves its fight: a report of it pays nothing.
    if (march->kind == ServerMapPlayer::kLair) player.campaign.closeLairFight(march->id);
    return replyPayload(reply);
}

}  // namespace

void addArmyRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kArmyQueryList, armyList, Access::Player, false);
    table.add(MessageId::kArmyQueryDetail, armyDetail, Access::Player, false);
    table.add(MessageId::kArmyReturn, armyReturn, Access::Player, true);
}
