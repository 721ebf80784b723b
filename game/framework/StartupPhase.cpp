/*
 * Writes the startup timing lines to the log. One flag, true from launch until mark sees the
 * road's end name, decides whether pacing is logged and when the longest frame is reported.
 */
#include "framework/StartupPhase.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/CCDirector.h"
#include "core/CCLog.h"

namespace {

std::atomic<bool> s_onTheRoad{true};
// Main thread only, as the frames are.
double s_longestFrame = 0;
bool s_longestFrameLogged = false;

}  // namespace

void StartupPhase::mark(const char* name)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds are cut to microseconds and padded to six digits: 5 s and 1234567 ns print as
    // 5.001234.
    CCLog("%s%s at %lld.%06ld", kPrefix, name, static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
    // Cleared after the line is logged and not set again, so a process has one road.
    if (std::strcmp(name, kRoadEnd) == 0) s_onTheRoad = false;
}

void StartupPhase::paceFrames(const char* name, int units)
{
    CCDirector* director = CCDirector::sharedDirector();
    if (units <= 0) return;
    // Three units at an interval of 1/60 s log 0.050000.
    paceSeconds(name, units * director->getAnimationInterval());
}

void StartupPhase::paceSeconds(const char* name, double seconds)
{
    if (!s_onTheRoad) return;
    CCLog("%s%s %.6f", kPacingPrefix, name, seconds);
}

void StartupPhase::frameWorked(double seconds)
{
    if (s_longestFrameLogged) return;
    s_longestFrame = std::max(s_longestFrame, seconds);
    // The frame that ends the road counts: the mark comes before its present.
    if (s_onTheRoad) return;
    // From here on later frames return at the top, so the maximum stays as logged.
    s_longestFrameLogged = true;
    CCLog("%s%.6f", kLongestFramePrefix, s_longestFrame);
}
