#pragma once

#include <cstdint>

// A time of day: seconds and microseconds.
struct cc_timeval
{
    int32_t tv_sec;
    int32_t tv_usec;
};

// The frame clock, read from the shared platform clock (which tests may replace).
class CCTime
{
public:
    // Fills tp with the current time of day when tp is not null; the zone is ignored. Always 0.
    static int getTimeOfDay(cc_timeval* tp, void* tzp);
};
