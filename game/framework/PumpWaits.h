#pragma once

#include <chrono>

// The part of the replies' waits that is the pump's pace: a reply waits at most one pump period
// plus a frame for it (more is the main thread's own work), and the replies one pump run takes
// waited side by side, so their waits count once.
class PumpWaits
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    PumpWaits(double pumpSeconds, double frameSeconds) : m_cap(pumpSeconds + frameSeconds) {}
    // The pump starts taking events.
    void beginRun(TimePoint now)
    {
        m_runStart = now;
        m_counted = false;
    }
    // Seconds a reply posted then adds to the pacing: the first reply of a run waited longest.
    double reply(TimePoint postedAt);

private:
    double m_cap;
    TimePoint m_runStart{};
    bool m_counted = false;
};
