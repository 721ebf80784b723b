// The rally queue of an army that gathers at its leader's city: the leader's troops and those
// of the members in its slots, against the size the leader's buildings allow; and the unlocking
// of its slots, each for one rally item.
#include <algorithm>
#include <climits>
#include <vector>

#include "army/ServerMarches.h"
#include "army/ServerRallies.h"
#include "items/ShopLedger.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

using March = ServerMapPlayer::March;

// The slot refusals the slot options tell apart.
constexpr int32_t kLeadersOwnSlot = 20006;
constexpr int32_t kHoldsASlot = 20008;

int32_t countOnWire(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

// The rally's leader and march at a location; nulls when no player leads one there.
struct LedRally
{
    ServerPlayer* leader = nullptr;
    const March* rally = nullptr;
};
LedRally findRally(RequestContext& c, const ServerMarches::Location& location)
{
    const int64_t index = location.kind == 0 ? c.service.findPlayerId(location.owner) : -1;
    if (index < 0) return {};
    ServerPlayer& leader = c.service.player(static_cast<size_t>(index));
    const March* rally = ServerMarches::find(leader, location, c.now);
    if (rally == nullptr || rally->rally <= 0) return {};
    return {&leader, rally};
}

// Only the leader and his allies see or unlock a rally's slots.
bool ofTheRally(RequestContext& c, const ServerPlayer& leader)
{
    return c.player().id == leader.id || c.service.alliances().allies(c.player().id, leader.id);
}

WireBytes rallyStatus(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    if (!c.in.ok()) return {};
    const LedRally found = findRally(c, location);
    if (found.leader == nullptr) return errorPayload(MessageError::kMissing, {});
    if (!ofTheRally(c, *found.leader)) return errorPayload(MessageError::kNoAlliance, {});
    const ServerPlayer& leader = *found.leader;
    WireFields w;
    w.int32(countOnWire(ServerRallies::troops(c.service, leader, *found.rally)));
    w.int32(countOnWire(ServerRallies::sizeMax(c.service, leader)));
    const std::vector<ServerAlliances::RallySlot>& slots = ServerRallies::of(c.service, leader, *found.rally).slots;
    w.int32(static_cast<int32_t>(slots.size()));
    for (const ServerAlliances::RallySlot& slot : slots) ServerRallies::writeSlot(w, c.service, leader.id, slot);
    return replyPayload(w);
}

WireBytes unlockSlot(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    const int32_t index = c.in.int32();
    const int32_t forSelf = c.in.int32();
    if (!c.in.ok()) return {};
    const LedRally found = findRally(c, location);
    if (found.leader == nullptr || c.now >= found.rally->start + found.rally->rally)
        return errorPayload(MessageError::kRallyOver, {});
    const ServerPlayer& leader = *found.leader;
    if (!ofTheRally(c, leader)) return errorPayload(MessageError::kMissing, {});
    if (index < 0 || static_cast<size_t>(index) >= ServerRallies::kSlots || (forSelf != 0 && forSelf != 1))
        return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& self = c.player();
    std::vector<ServerAlliances::RallySlot>& slots = ServerRallies::of(c.service, leader, *found.rally).slots;
    ServerAlliances::RallySlot& slot = slots[static_cast<size_t>(index)];
    if (slot.unlocked) {
        WireFields w;
        ServerRallies::writeSlot(w, c.service, leader.id, slot);
        return errorPayload(MessageError::kAlreadyDone, w);
    }
    if (forSelf == 1) {
        // The leader's troops are in the rally already; a member holds one slot of his own.
        if (self.id == leader.id) return errorPayload(kLeadersOwnSlot, {});
        const bool holds = std::any_of(slots.begin(), slots.end(), [&](const ServerAlliances::RallySlot& s) {
            return s.reserved == self.id ||
                   (s.occupant == self.id && ServerRallies::army(c.service, leader.id, s) != nullptr);
        });
        if (holds) return errorPayload(kHoldsASlot, {});
    }
    WireFields w;
    if (!self.items.take(ServerRallies::kSlotItem, 1)) {
        ShopLedger::itemCount(w, self, ServerRallies::kSlotItem);
        return errorPayload(MessageError::kNotEnough, w);
    }
    slot.unlocked = true;
    slot.reserved = forSelf == 1 ? self.id : -1;
    c.service.saveAlliances();
    ShopLedger::itemCount(w, self, ServerRallies::kSlotItem);
    ServerRallies::writeSlot(w, c.service, leader.id, slot);
    return replyPayload(w);
}

}  // namespace

void addRallyRequests(RequestTable& table)
{
    table.add(MessageId::kArmyQueryRallyStatus, rallyStatus, RequestTable::Access::Player, false);
    table.add(MessageId::kAllianceUnlockRallySlot, unlockSlot, RequestTable::Access::Player, true);
}
