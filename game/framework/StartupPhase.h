#pragma once

#include <chrono>

// Marks a step of the road from launch to the city in the log, with the monotonic clock's time,
// so that whoever started the process can tell how long each step took. The name is a fixed text
// of the caller's: no data of the player goes into the line.
namespace StartupPhase {

// The log line's start; the seconds of the monotonic clock follow the name.
inline constexpr const char* kPrefix = "startup phase: ";
// The start of a line with time the screens spend by their own pace on the road (work done one
// unit a frame, replies waiting for the next pump); the seconds follow the name.
inline constexpr const char* kPacingPrefix = "startup pacing: ";
// The mark that ends the road: pacing after it is not logged.
inline constexpr const char* kRoadEnd = "city built";

void mark(const char* name);
// Work done one unit a frame: a frame period of the director's for each unit.
void paceFrames(const char* name, int units);
// A reply that waited for the pump, in seconds.
void paceSeconds(const char* name, double seconds);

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

}  // namespace StartupPhase
