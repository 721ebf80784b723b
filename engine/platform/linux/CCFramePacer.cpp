#include "platform/linux/CCFramePacer.h"

namespace {

constexpr int64_t kPeriod = 1000000 / CCFramePacer::kTicksPerSecond;  // rounded down; see dueAt

}  // namespace

void CCFramePacer::restartAt(int64_t micros)
{
    origin_ = micros;
    sinceOrigin_ = 0;
}

void CCFramePacer::waitForNextTick(bool presented)
{
    CCClock* const source = clock();
    const int64_t now = source->now().totalMicroseconds();

    if (!started_) {
        started_ = true;
        restartAt(now);
    } else if (vsync_ && presented && now - lastTick_ >= kPeriod * 3 / 4) {
        // The present waited for the refresh: that was the tick.
        restartAt(now);
    } else {
        // Ticks at exact multiples of 1/60 s from the origin, so rounding never drifts.
        const int64_t due = origin_ + (sinceOrigin_ + 1) * 1000000 / kTicksPerSecond;
        if (now < lastTick_ || due - now > kPeriod + 1) {
            // The clock was set back: waiting for the old schedule could take hours.
            restartAt(now);
        } else if (now < due) {
            const CCClockTime deadline = CCClockTime::fromMicroseconds(due);
            // Never sooner than half a period after the last tick: a stream of early ticks would
            // run frames back to back.
            const CCClockTime earliest = CCClockTime::fromMicroseconds(lastTick_ + kPeriod / 2);
            if (sleeper_ && sleeper_(*source, deadline, earliest)) {
                restartAt(source->now().totalMicroseconds());
            } else {
                if (!sleeper_) source->sleepUntil(deadline);
                ++sinceOrigin_;
            }
        } else if (now - due < kPeriod) {
            ++sinceOrigin_;  // a little late: keep the schedule
        } else {
            // Far behind: start again from now rather than fire a burst of ticks to catch up.
            restartAt(now);
        }
    }
    lastTick_ = source->now().totalMicroseconds();
    ++ticks_;
}
