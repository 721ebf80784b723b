#include "platform/linux/CCHeapReserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// Read a present: about a millisecond where a page's first access traps, a fraction of one
// elsewhere; the 16 MB the window reserves are read within the loading screen's frames.
constexpr size_t kReadBytesPerPresent = 1u << 20;

// The end of the heap already mapped, and how far from the heap's start at the reserve's start its
// pages have been read; null until started. Main thread only, as the presents are.
char* s_mappedEnd = nullptr;
char* s_readEnd = nullptr;

char* heapEnd()
{
    return static_cast<char*>(sbrk(0));
}

uintptr_t pageSize()
{
    return static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
}

char* pageStart(char* at)
{
    return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(at) & ~(pageSize() - 1));
}

}  // namespace

void CCHeapReserve::start(size_t spareBytes)
{
    if (s_mappedEnd != nullptr) return;
    mallopt(M_TOP_PAD, static_cast<int>(spareBytes));
    s_mappedEnd = heapEnd();
    s_readEnd = pageStart(s_mappedEnd);
}

void CCHeapReserve::mapGrowth()
{
    if (s_mappedEnd == nullptr) return;
    char* end = heapEnd();
    // A heap that shrank maps and reads again what it grows back to.
    if (end <= s_mappedEnd) {
        s_mappedEnd = end;
        s_readEnd = std::min(s_readEnd, pageStart(end));
    } else {
        char* from = pageStart(s_mappedEnd);
        // Writing maps the pages without changing what they hold; a kernel without it faults as before.
        madvise(from, static_cast<size_t>(end - from), MADV_POPULATE_WRITE);
        s_mappedEnd = end;
    }
    // Only reads, whose values go nowhere: the pages may be free heap that another thread's
    // allocation is writing meanwhile, and nothing here may change what they hold.
    const uintptr_t page = pageSize();
    char* const until = s_readEnd + std::min<size_t>(kReadBytesPerPresent, unreadBytes());
    for (; s_readEnd < until; s_readEnd += page) static_cast<void>(*static_cast<volatile const char*>(s_readEnd));
}

size_t CCHeapReserve::unreadBytes()
{
    return s_readEnd != nullptr && s_mappedEnd > s_readEnd ? static_cast<size_t>(s_mappedEnd - s_readEnd) : 0;
}
