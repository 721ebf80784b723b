#include "framework/StartupPhase.h"

#include <time.h>

#include "core/CCLog.h"

void StartupPhase::mark(const char* name)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    CCLog("%s%s at %lld.%06ld", kPrefix, name, static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
}
