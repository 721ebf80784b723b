/*
 * Supplies wall-clock or manual time through one replaceable shared clock. Waits are computed on
 * total microseconds, so second boundaries need no special care.
 */
#include "platform/linux/CCClock.h"

#include <sys/time.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

CCSystemClock systemClock;
std::atomic<CCClock*> sharedClock{nullptr};

}  // namespace

CCClockTime CCClockTime::fromMicroseconds(int64_t micros)
{
    // Division truncates towards zero, so a negative time needs a borrow: -1 gives 0 and -1, which
    // becomes -1 seconds and 999999 microseconds.
    int64_t seconds = micros / 1000000;
    int64_t rest = micros % 1000000;
    if (rest < 0) {
        rest += 1000000;
        --seconds;
    }
    return {seconds, static_cast<int32_t>(rest)};
}

CCClock* CCClock::shared()
{
    // Loaded once, so the null check and the result use the same pointer even if setShared runs in
    // between.
    CCClock* clock = sharedClock.load();
    return clock != nullptr ? clock : &systemClock;
}

void CCClock::setShared(CCClock* clock)
{
    sharedClock.store(clock);
}

CCClockTime CCSystemClock::now()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int32_t>(tv.tv_usec)};
}

void CCSystemClock::sleepUntil(const CCClockTime& deadline)
{
    // Sleep for the difference rather than to an absolute point: the wall clock may be reset.
    const int64_t wait = deadline.totalMicroseconds() - now().totalMicroseconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
}

void CCManualClock::sleepUntil(const CCClockTime& deadline)
{
    if (deadline.totalMicroseconds() > now_.totalMicroseconds()) now_ = deadline;
}
