/*
 * Copies the shared clock's time into the caller's struct, narrowing the seconds to 32 bits.
 */
#include "core/CCTime.h"

#include "platform/linux/CCClock.h"

int CCTime::getTimeOfDay(cc_timeval* tp, void* /*tzp*/)
{
    if (!tp) return 0;
    const CCClockTime now = CCClock::shared()->now();
    tp->tv_sec = static_cast<int32_t>(now.seconds);
    tp->tv_usec = now.microseconds;
    return 0;
}
