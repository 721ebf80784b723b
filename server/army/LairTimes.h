#pragma once

#include <cstdint>

#include "map/ServerMapPlayer.h"

// A player's lair attacks: one a day comes free, each bought one adds to them, each lair fight
// spends one. The free one comes back only on a later day than the last counted, so that a clock
// set back gives nothing again.
class LairTimes
{
public:
    static constexpr int32_t kProperty = 800022;
    static constexpr int32_t kDaily = 1;
    static constexpr int64_t kDayMillis = 24LL * 3600 * 1000;

    // The attacks left at `now`, as a turn of the day would leave them.
    static int32_t left(const ServerMapPlayer& map, int64_t now);
    // Takes one; false, and nothing taken, when none is left.
    static bool spend(ServerMapPlayer& map, int64_t now);
    // Adds one bought.
    static void add(ServerMapPlayer& map, int64_t now);

private:
    static void turnDay(ServerMapPlayer& map, int64_t now);
};
