#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "alliance/ServerAlliances.h"
#include "map/ServerMapPlayer.h"
#include "service/ServerPlayer.h"
#include "wire/WireFields.h"
#include "wire/WireFrames.h"

class GameService;

// A rally gathers at its leader's city: his own army and those of the members who join it, each
// in a slot of its own, up to the size the leader's buildings give ("offensive_rally_size").
// Slots stay locked until a member unlocks one with the rally item.
namespace ServerRallies {

using March = ServerMapPlayer::March;
using Troops = std::vector<std::pair<int32_t, int32_t>>;

inline constexpr size_t kSlots = 5;
// What unlocks a slot.
inline constexpr int32_t kSlotItem = 3000;

// The slots of the leader's rally, all locked at first. Slots of rallies whose march is over are
// dropped on the way.
ServerAlliances::Rally& of(GameService& service, const ServerPlayer& leader, const March& rally);

// The army that holds the slot: the occupant's march that joined the leader; null when it never
// joined or has come home.
const March* army(const GameService& service, int64_t leader, const ServerAlliances::RallySlot& slot);

// The most troops the leader's rallies take.
int64_t sizeMax(const GameService& service, const ServerPlayer& leader);
// The troops in the rally: the leader's and those of the armies in its slots.
int64_t troops(GameService& service, const ServerPlayer& leader, const March& rally);
// Of those, the member's own.
int64_t troopsOf(GameService& service, const ServerPlayer& leader, const March& rally, int64_t member);

// The slot the member's army would join, when it fits: the index of an unlocked slot without an
// army (one unlocked for him first, then one for any member), or the refusal. A rally without
// room for the troops also tells the member so by mail.
struct Join
{
    size_t slot = 0;
    WireBytes refusal;
};
Join admit(GameService& service, ServerPlayer& member, const ServerPlayer& leader, const March& rally,
           const Troops& troops, int64_t now);
// The member's army that set out holds the slot admit() found.
void take(GameService& service, const ServerPlayer& leader, const March& rally, size_t slot, int64_t member,
          int32_t march);

// A slot as the rally's queue shows it: unlocked flag, the name and id of the member who holds it
// or for whom it was unlocked, and the troops in it.
void writeSlot(WireFields& out, const GameService& service, int64_t leader, const ServerAlliances::RallySlot& slot);

}  // namespace ServerRallies
