#pragma once

#include <cstddef>

// The heap grows in steps with room to spare, and after each present the pages it grew by are
// mapped at once. The GL driver copies its state into fresh heap for every state change of a
// frame, so the first frame with many more draws than any before (the city's) would otherwise
// fault in megabytes page by page, which costs tens of milliseconds on a virtual machine.
class CCHeapReserve
{
public:
    // Once, before the first frame: grow the heap by at least this many spare bytes each time.
    static void start(size_t spareBytes);
    // After a present: maps what the heap grew by since the last call. Cheap when it did not grow.
    static void mapGrowth();
};
