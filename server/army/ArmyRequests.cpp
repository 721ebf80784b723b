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

WireBytes armyReturn(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    if (!c.in.ok()) return {};
    March* march = ServerMarches::find(c.player(), location, c.now);
    // None there, or one on its way that stays nowhere yet: nothing to withdraw.
    if (march == nullptr || !ServerMarches::callBack(*march, c.now)) return errorPayload(MessageError::kMissing, {});
    // An army called back from a lair leaves its fight: a report of it pays nothing.
    if (march->kind == ServerMapPlayer::kLair) c.player().campaign.closeLairFight(march->id);
    return replyPayload(WireFields().int32(0));  // no lair badge
}

}  // namespace

void addArmyRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kArmyQueryList, armyList, Access::Player, false);
    table.add(MessageId::kArmyQueryDetail, armyDetail, Access::Player, false);
    table.add(MessageId::kArmyReturn, armyReturn, Access::Player, true);
}
