#include "framework/net/ServerShutdown.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/MIUtils.h"

namespace {

bool s_shutdownAnnounced = false;
// Milliseconds of currentTimeMillis at which the server shuts down.
int64_t s_shutdownDeadline = 0;

}  // namespace

void ServerShutdown::setRemaining(int64_t millis, int64_t readAt)
{
    s_shutdownAnnounced = millis > 0;
    // A time from the wire may be anything: a far one waits for ever rather than wraps.
    if (__builtin_add_overflow(readAt, millis, &s_shutdownDeadline)) s_shutdownDeadline = INT64_MAX;
}

int64_t ServerShutdown::getRemaining()
{
    if (!s_shutdownAnnounced) return 0;
    int64_t left = 0;
    if (__builtin_sub_overflow(s_shutdownDeadline, currentTimeMillis(), &left)) left = INT64_MAX;
    return std::max<int64_t>(0, left);
}

bool ServerShutdown::isAnnounced()
{
    return s_shutdownAnnounced;
}
