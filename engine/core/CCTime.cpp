#include "core/CCTime.h"

#include <sys/time.h>

namespace {

CCTime::Clock& installedClock()
{
    static CCTime::Clock clock;
    return clock;
}

}  // namespace

int CCTime::getTimeOfDay(cc_timeval* tp, void* /*tzp*/)
{
    if (!tp) return 0;
    if (const Clock& clock = installedClock()) {
        *tp = clock();
        return 0;
    }
    timeval now;
    gettimeofday(&now, nullptr);
    tp->tv_sec = static_cast<int32_t>(now.tv_sec);
    tp->tv_usec = static_cast<int32_t>(now.tv_usec);
    return 0;
}

void CCTime::setClock(Clock clock) { installedClock() = std::move(clock); }
