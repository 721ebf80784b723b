#pragma once

#include <cstdint>

// The shutdown the server announced, kept for the whole run as a deadline on the game clock. The
// messages that carry it set it as they are read, whichever screen is up, and every main layer
// counts down what is left of it.
class ServerShutdown
{
public:
    // The server shuts down this many milliseconds after readAt (a currentTimeMillis value);
    // 0 or less: no shutdown.
    static void setRemaining(int64_t millis, int64_t readAt);
    // What is left until the announced shutdown, 0 when none is announced or it has passed.
    static int64_t getRemaining();
    static bool isAnnounced();
};
