#pragma once

#include <cstdint>
#include <functional>

// A time of day: seconds and microseconds.
struct cc_timeval
{
    int32_t tv_sec;
    int32_t tv_usec;
};

// The frame clock. It reads the system's time of day unless another clock is installed, so that
// tests can step frames by exact amounts without waiting.
class CCTime
{
public:
    using Clock = std::function<cc_timeval()>;

    // Fills tp with the current time of day when tp is not null; the zone is ignored. Always 0.
    static int getTimeOfDay(cc_timeval* tp, void* tzp);

    // An empty clock puts the system clock back.
    static void setClock(Clock clock);
};
