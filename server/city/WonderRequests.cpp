// The wonder's requests: the armies marching on it and its garrison for the holding alliance, and
// the king's tax and titles.
#include "army/ServerMarches.h"
#include "city/ServerWonder.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

using March = ServerMapPlayer::March;

// Refused: not the king, or not of the holding alliance.
constexpr int32_t kWonderRefused = MessageError::kNoAlliance;
// Refusals reuse general error codes: here kQueueFull means the title has a holder already, and
// kPassword that it is the king's own.
constexpr int32_t kTitleHeldByAnother = MessageError::kQueueFull;
constexpr int32_t kKingsOwnTitle = MessageError::kPassword;
constexpr int64_t kTaxSilver = 10000;
constexpr int32_t kSilverProperty = 800002;
constexpr int32_t kGarrisonMax = 100000;

bool isWonderKing(RequestContext& c)
{
    return c.service.wonder().reigns(c.player());
}

// Lists the same marches that enemyCount() counts. The count goes out first, so the two filters
// have to change together, or the client would read the wrong number of records.
WireBytes wonderEnemies(RequestContext& c)
{
    ServerWonder& wonder = c.service.wonder();
    if (!wonder.isHolder(c.player())) return errorPayload(kWonderRefused, {});
    const ServerWorldMap& map = c.service.worldMap();
    WireFields w;
    w.int32(wonder.enemyCount(c.service));
    for (const ServerPlayer& other : c.service.players()) {
        if (wonder.isHolder(other)) continue;
        for (const March& march : other.map.marches) {
            if (march.kind != ServerMapPlayer::kAttackWonder || march.stage >= 2) continue;
            w.int32(march.troopCount()).int32(march.troopCount()).int32(0);
            ServerMarches::writeRecord(w, other, march, map, c.service.players(), c.now);
        }
    }
    return replyPayload(w);
}

// The asker must reign, the truce must be running and this hold must not have been taxed yet; each
// test has its own error, so the client can tell them apart.
WireBytes wonderTax(RequestContext& c)
{
    ServerWonder& wonder = c.service.wonder();
    if (!isWonderKing(c)) return errorPayload(kWonderRefused, {});
    if (!wonder.inTruce(c.now)) return errorPayload(MessageError::kNotEnough, {});
    if (wonder.taxed()) return errorPayload(MessageError::kAlreadyDone, {});
    // The mark is set and the wonder saved before the silver is added, so a second request in the
    // same truce stops at the test above.
    wonder.markTaxed();
    c.service.saveWonder();
    ServerPlayer& king = c.player();
    king.silver += kTaxSilver;
    // The reply carries nothing: the silver is told as a notice.
    WireFields notice;
    // Carries both the gain and the new total, so it is built after the addition: a king with 2500
    // silver is told 10000 and 12500.
    notice.int32(1).int32(0).int64(kTaxSilver).int32(kSilverProperty).int64(king.silver);
    king.pushes.push_back(pushPayload(MessageId::kNotifyNoticeGroup, notice));
    return replyPayload(WireFields());
}

WireBytes grantWonderTitle(RequestContext& c)
{
    const int64_t target = c.in.int64();
    const int32_t title = c.in.int32();
    if (!c.in.ok()) return {};
    ServerWonder& wonder = c.service.wonder();
    if (!isWonderKing(c)) return errorPayload(kWonderRefused, {});
    if (!wonder.hasTitle(title)) return errorPayload(MessageError::kUnknown, {});
    // Tested here because retitle() passes over an unknown player without a result, and the title
    // would then go to an id that belongs to nobody.
    if (c.service.findPlayerId(target) < 0) return errorPayload(MessageError::kMissing, {});
    // One title to a player and one player to a title: to change either, the old title has to be
    // taken back first.
    if (wonder.titleOf(target) != -1) return errorPayload(MessageError::kAlreadyDone, {});
    if (wonder.holderOf(title) != -1) return errorPayload(kTitleHeldByAnother, {});
    ServerWonder::retitle(c.service, target, title, true, c.now);
    wonder.grant(title, target);
    c.service.saveWonder();
    return replyPayload(WireFields());
}

WireBytes takeBackWonderTitle(RequestContext& c)
{
    const int32_t title = c.in.int32();
    if (!c.in.ok()) return {};
    ServerWonder& wonder = c.service.wonder();
    if (!isWonderKing(c)) return errorPayload(kWonderRefused, {});
    const int64_t holder = wonder.holderOf(title);
    if (holder == -1) return errorPayload(MessageError::kMissing, {});
    // A title the king gave himself stays with him until a capture clears them all.
    if (holder == wonder.kingId()) return errorPayload(kKingsOwnTitle, {});
    ServerWonder::retitle(c.service, holder, title, false, c.now);
    wonder.takeBack(title);
    c.service.saveWonder();
    return replyPayload(WireFields());
}

// Each garrisoned march is a slot of its own: one member with marches of 300 and 500 troops
// staying gives a size of 800, a count of 2 and his name twice.
WireBytes wonderGarrison(RequestContext& c)
{
    const ServerWonder& wonder = c.service.wonder();
    if (!wonder.isHolder(c.player())) return errorPayload(kWonderRefused, {});
    // Slots are gathered apart because the total size and the count are sent ahead of them.
    WireFields slots;
    int32_t count = 0;
    int32_t size = 0;
    for (const ServerPlayer& member : c.service.players()) {
        if (!wonder.isHolder(member)) continue;
        for (const March& march : member.map.marches) {
            if (march.kind != ServerMapPlayer::kGarrisonWonder || !ServerMarches::staying(march, c.now)) continue;
            slots.int32(1).string(member.name).int64(member.id).int32(march.troopCount());
            size += march.troopCount();
            ++count;
        }
    }
    return replyPayload(WireFields().int32(size).int32(kGarrisonMax).int32(count).raw(slots.bytes()));
}

}  // namespace

void addWonderRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kBuildingQueryWonderEnemies, wonderEnemies, Access::Player, false);
    table.add(MessageId::kBuildingWonderTax, wonderTax, Access::Player, true);
    table.add(MessageId::kAssignWonderTitle, grantWonderTitle, Access::Player, false);
    table.add(MessageId::kUnassignWonderTitle, takeBackWonderTitle, Access::Player, false);
    table.add(MessageId::kBuildingQueryWonderGarrison, wonderGarrison, Access::Player, false);
}
