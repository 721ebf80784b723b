/*
 * Keeps a count of lair attacks and the day it was last settled; spending and adding both settle
 * the day first.
 */
#include "army/LairTimes.h"

#include <algorithm>
#include <climits>

int32_t LairTimes::left(const ServerMapPlayer& map, int64_t now)
{
    const int64_t day = now / kDayMillis;
    // Tops up to the daily one, not by it: 0 becomes 1, 3 stays 3.
    return day > map.lairDay ? std::max(map.lairTimes, kDaily) : map.lairTimes;
}

void LairTimes::turnDay(ServerMapPlayer& map, int64_t now)
{
    map.lairTimes = left(map, now);
    map.lairDay = std::max(map.lairDay, now / kDayMillis);
}

bool LairTimes::spend(ServerMapPlayer& map, int64_t now)
{
    turnDay(map, now);
    if (map.lairTimes <= 0) return false;
    --map.lairTimes;
    return true;
}

void LairTimes::add(ServerMapPlayer& map, int64_t now)
{
    turnDay(map, now);
    if (map.lairTimes < INT32_MAX) ++map.lairTimes;
}
