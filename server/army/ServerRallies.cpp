/*
 * Keeps track of which member's army sits in which slot of a leader's rally. A slot stores only
 * ids; the armies themselves stay in their owners' march lists and are looked up anew on each
 * call, so an army that has come home frees its slot without anyone clearing it. Joining takes two
 * steps: admit() picks a slot and changes nothing in it, then take() writes the army into that
 * slot once it has set out.
 */
#include "army/ServerRallies.h"

#include <algorithm>
#include <climits>

#include "mail/ServerMailRecords.h"
#include "service/GameService.h"

namespace {

using Rally = ServerAlliances::Rally;
using RallySlot = ServerAlliances::RallySlot;

constexpr int32_t kRallyFull = 20011;
constexpr int32_t kRallyFullMail = 21;

const ServerPlayer* rallyPlayer(const GameService& service, int64_t id)
{
    const int64_t index = service.findPlayerId(id);
    return index < 0 ? nullptr : &service.players()[static_cast<size_t>(index)];
}

bool hasMarch(const ServerPlayer& player, int32_t order)
{
    return std::any_of(player.map.marches.begin(), player.map.marches.end(),
                       [order](const ServerMapPlayer::March& m) { return m.id == order; });
}

}  // namespace

namespace ServerRallies {

// The record is made on first use, so even a mere query can add one. Each call may erase or append
// elements of the shared vector, which invalidates references from earlier calls: use the result
// before calling this again.
Rally& of(GameService& service, const ServerPlayer& leader, const March& rally)
{
    std::vector<Rally>& rallies = service.alliances().rallies;
    std::erase_if(rallies, [&](const Rally& r) {
        const ServerPlayer* owner = rallyPlayer(service, r.leader);
        return owner == nullptr || !hasMarch(*owner, r.order);
    });
    for (Rally& r : rallies) {
        if (r.leader == leader.id && r.order == rally.id) return r;
    }
    rallies.push_back({leader.id, rally.id, std::vector<RallySlot>(kSlots)});
    return rallies.back();
}

// The ids in a slot outlive the army, so the march must still exist, be a join and target this
// leader. The pointer leads into the occupant's march list and holds only while that list is
// unchanged.
const March* army(const GameService& service, int64_t leader, const RallySlot& slot)
{
    const ServerPlayer* occupant = slot.occupant < 0 ? nullptr : rallyPlayer(service, slot.occupant);
    if (occupant == nullptr) return nullptr;
    for (const March& march : occupant->map.marches) {
        if (march.id == slot.march && march.kind == ServerMapPlayer::kJoinRally && march.targetOwner == leader)
            return &march;
    }
    return nullptr;
}

int64_t sizeMax(const GameService& service, const ServerPlayer& leader)
{
    return service.shopRules().effect(leader.buildings, "offensive_rally_size");
}

int64_t troops(GameService& service, const ServerPlayer& leader, const March& rally)
{
    int64_t total = rally.troopCount();
    for (const RallySlot& slot : of(service, leader, rally).slots) {
        if (const March* joined = army(service, leader.id, slot)) total += joined->troopCount();
    }
    return total;
}

// A member can hold several slots: armies of 300 and 200 count as 500.
int64_t troopsOf(GameService& service, const ServerPlayer& leader, const March& rally, int64_t member)
{
    if (member == leader.id) return rally.troopCount();
    int64_t own = 0;
    for (const RallySlot& slot : of(service, leader, rally).slots) {
        const March* joined = army(service, leader.id, slot);
        if (joined != nullptr && slot.occupant == member) own += joined->troopCount();
    }
    return own;
}

Join admit(GameService& service, ServerPlayer& member, const ServerPlayer& leader, const March& rally,
           const Troops& sent, int64_t now)
{
    Join join;
    int64_t asked = 0;
    for (const auto& entry : sent) asked += std::max(0, entry.second);
    // Reaching the maximum exactly is allowed: with 4500 of 5000 taken, 500 more fit and 501 are
    // refused.
    if (troops(service, leader, rally) + asked > sizeMax(service, leader)) {
        // The refusal's text speaks of a march's size; the mail says it is the rally that is full.
        ServerMailBox::Mail mail;
        mail.type = kRallyFullMail;
        mail.content = leader.name;
        mail.sentAt = now;
        ServerMailRecords::receive(member, std::move(mail));
        // Refused, the request saves nothing of its own: the mail is kept here.
        service.savePlayer(static_cast<size_t>(service.findPlayerId(member.id)));
        join.refusal = errorPayload(kRallyFull, {});
        return join;
    }
    // Taken only after troops() has run, as that calls of() too and could move the records.
    const std::vector<RallySlot>& slots = of(service, leader, rally).slots;
    std::optional<size_t> open;
    for (size_t i = 0; i < slots.size(); ++i) {
        const RallySlot& slot = slots[i];
        if (!slot.unlocked || army(service, leader.id, slot) != nullptr) continue;
        // A slot reserved for the member ends the search, even behind an open one: with slot 0
        // open to anyone and slot 2 kept for him, he gets 2. Slots reserved for others are passed
        // over.
        if (slot.reserved == member.id) {
            open = i;
            break;
        }
        if (slot.reserved < 0 && !open) open = i;
    }
    if (!open) {
        join.refusal = errorPayload(kRallyFull, {});
        return join;
    }
    join.slot = *open;
    return join;
}

// The index must come from admit(), as it is not checked here. Ids left by an earlier army are
// overwritten, while the reservation stays.
void take(GameService& service, const ServerPlayer& leader, const March& rally, size_t slot, int64_t member,
          int32_t march)
{
    RallySlot& taken = of(service, leader, rally).slots[slot];
    taken.occupant = member;
    taken.march = march;
    service.saveAlliances();
}

void writeSlot(WireFields& out, const GameService& service, int64_t leader, const RallySlot& slot)
{
    const March* joined = army(service, leader, slot);
    // An army present goes before the reservation. A slot unlocked for anyone and still empty is
    // written as 1, an empty name, -1 and 0.
    const int64_t holder = joined != nullptr ? slot.occupant : slot.reserved;
    const ServerPlayer* named = slot.unlocked && holder >= 0 ? rallyPlayer(service, holder) : nullptr;
    out.int32(slot.unlocked ? 1 : 0);
    out.string(named != nullptr ? named->name : "");
    out.int64(named != nullptr ? named->id : -1);
    out.int32(joined != nullptr ? joined->troopCount() : 0);
}

}  // namespace ServerRallies
