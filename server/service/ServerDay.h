#pragma once

#include <cstdint>

// The server's days, for the counts that start afresh each day. A day's counts start over only
// once the clock reaches a later day: a clock set back (by hand, or a restored machine) keeps
// them as they stand, or they would open again for the taking.
namespace ServerDay {

inline constexpr int64_t kMillis = 24LL * 60 * 60 * 1000;

inline int64_t of(int64_t nowMillis)
{
    return nowMillis / kMillis;
}

// Whether `nowMillis` falls on a later day than `day`.
inline bool isLater(int64_t nowMillis, int64_t day)
{
    return of(nowMillis) > day;
}

}  // namespace ServerDay
