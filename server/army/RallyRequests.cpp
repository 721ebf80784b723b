// The rally queue of an army that gathers at its leader's city: the leader's troops and those
// of the members who joined, against the size the leader's buildings allow. Slots are unlocked
// by the members who fill them; the rest stay locked.
#include <algorithm>

#include "army/ServerMarches.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr size_t kRallySlots = 5;

WireBytes rallyStatus(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    if (!c.in.ok()) return {};
    const int64_t index = location.kind == 0 ? c.service.findPlayerId(location.owner) : -1;
    if (index < 0) return errorPayload(MessageError::kMissing, {});
    ServerPlayer& leader = c.service.player(static_cast<size_t>(index));
    const ServerMapPlayer::March* rally = ServerMarches::find(leader, location, c.now);
    if (rally == nullptr || rally->rally <= 0) return errorPayload(MessageError::kMissing, {});

    int64_t size = rally->troopCount();
    WireFields slots;
    size_t filled = 0;
    for (const ServerPlayer& member : c.service.players()) {
        for (const ServerMapPlayer::March& march : member.map.marches) {
            if (march.kind != ServerMapPlayer::kJoinRally || march.targetOwner != leader.id) continue;
            size += march.troopCount();
            if (filled == kRallySlots) continue;
            slots.int32(1).string(member.name).int64(member.id).int32(march.troopCount());
            ++filled;
        }
    }
    for (; filled < kRallySlots; ++filled) slots.int32(0).string("").int64(-1).int32(0);
    WireFields w;
    w.int32(static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX)));
    w.int32(static_cast<int32_t>(std::min<int64_t>(c.service.shopRules().effect(leader.buildings, "offensive_rally_size"), INT32_MAX)));
    w.int32(static_cast<int32_t>(kRallySlots)).raw(slots);
    return replyPayload(w);
}

}  // namespace

void addRallyRequests(RequestTable& table)
{
    table.add(MessageId::kArmyQueryRallyStatus, rallyStatus, RequestTable::Access::Player, false);
}
