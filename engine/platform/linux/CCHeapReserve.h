#pragma once

#include <cstddef>

// The heap grows in steps with room to spare, and after each present the pages it grew by are
// mapped at once. The GL driver copies its state into fresh heap for every state change of a
// frame, so the first frame with many more draws than any before (the city's) would otherwise
// fault in megabytes page by page, which costs tens of milliseconds on a virtual machine.
// Mapped is not enough there: the hypervisor builds its own entry for a page on the process's
// first access to it, a trap of several microseconds that the kernel's fault count never shows.
// So each present also reads a slice of the mapped pages once, until all have been read.
class CCHeapReserve
{
public:
    // Once, before the first frame: grow the heap by at least this many spare bytes each time.
    static void start(size_t spareBytes);
    // After a present: maps what the heap grew by since the last call and reads the next slice of
    // pages not read yet. Cheap when the heap did not grow and every page has been read.
    static void mapGrowth();
    // Bytes of the mapped heap not read yet; 0 before the start.
    static size_t unreadBytes();
};
