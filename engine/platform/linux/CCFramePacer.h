#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/linux/CCClock.h"

// Paces the main loop to screen refreshes of 1/60 s. Without vsync it sleeps until the next
// tick is due. With vsync a frame presented since the last tick has already waited for the
// refresh, so no sleep is added, unless the present came back too soon to have waited.
class CCFramePacer
{
public:
    static constexpr int kTicksPerSecond = 60;

    // The clock is not owned; null means the shared clock, looked up at each wait.
    explicit CCFramePacer(CCClock* clock = nullptr) : clock_(clock) {}

    // Sleeps until the deadline on the clock, as CCClock::sleepUntil does, or returns early, not
    // before earliest, answering true; the schedule then starts again from that tick. Empty: the
    // clock sleeps.
    using Sleeper = std::function<bool(CCClock& clock, const CCClockTime& deadline, const CCClockTime& earliest)>;
    void setSleeper(Sleeper sleeper) { sleeper_ = std::move(sleeper); }

    void setVsync(bool vsync) { vsync_ = vsync; }
    bool hasVsync() const { return vsync_; }

    // Returns when the next tick is due. presented: a frame was presented since the last tick.
    void waitForNextTick(bool presented);
    // Forgets the schedule; the next wait returns at once and starts a new one.
    void reset() { started_ = false; }

    int64_t getTickCount() const { return ticks_; }

private:
    CCClock* clock() const { return clock_ != nullptr ? clock_ : CCClock::shared(); }
    void restartAt(int64_t micros);

    CCClock* clock_;
    Sleeper sleeper_;
    bool vsync_ = false;
    bool started_ = false;
    int64_t origin_ = 0;       // microseconds of the schedule's first tick
    int64_t sinceOrigin_ = 0;  // ticks since then
    int64_t lastTick_ = 0;     // microseconds of the last tick
    int64_t ticks_ = 0;
};
