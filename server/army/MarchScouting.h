#pragma once

#include <cstdint>
#include <optional>

#include "service/ServerPlayer.h"

class GameService;

// What a scout costs and how likely it sees its target, as the scout dialog tells the player:
// the troops file's scouting constants against the level of the place scouted (a city's, the
// value a camp shows, the wonder king's city's) and the scout's own stronghold.
namespace MarchScouting {

// The level the dialog prices a scout at the place by; nothing when there is nobody there to
// scout (a vacant wonder, a place that is no other player's city or camp).
std::optional<int32_t> targetLevel(GameService& service, int32_t row, int32_t column, int64_t owner, int64_t now);
// The ore the scout costs.
int64_t cost(GameService& service, const ServerPlayer& scout, int32_t targetLevel);
// The chance in thousandths that it sees the place.
int32_t chance(GameService& service, const ServerPlayer& scout, int32_t targetLevel);
// Whether the lord's city is hidden from scouts (his anti-scout boost runs) at the time.
bool hidden(const ServerPlayer& lord, int64_t at);
// Whether a scout of the player's that reached its target sees it: one draw of the service's
// against the chance the dialog showed, for the place as it was when the scout got there.
bool sees(GameService& service, const ServerPlayer& scout, const ServerMapPlayer::March& march);

}  // namespace MarchScouting
