#include "framework/StartupPhase.h"

#include <time.h>

#include <atomic>
#include <cstring>

#include "core/CCDirector.h"
#include "core/CCLog.h"

namespace {

std::atomic<bool> s_onTheRoad{true};

}  // namespace

void StartupPhase::mark(const char* name)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    CCLog("%s%s at %lld.%06ld", kPrefix, name, static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
    if (std::strcmp(name, kRoadEnd) == 0) s_onTheRoad = false;
}

void StartupPhase::paceFrames(const char* name, int units)
{
    CCDirector* director = CCDirector::sharedDirector();
    if (director == nullptr || units <= 0) return;
    paceSeconds(name, units * director->getAnimationInterval());
}

void StartupPhase::paceSeconds(const char* name, double seconds)
{
    if (!s_onTheRoad) return;
    CCLog("%s%s %.6f", kPacingPrefix, name, seconds);
}
