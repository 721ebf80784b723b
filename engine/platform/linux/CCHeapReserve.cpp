#include "platform/linux/CCHeapReserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// The end of the heap already mapped; null until started. Main thread only, as the presents are.
char* s_mappedEnd = nullptr;

char* heapEnd()
{
    return static_cast<char*>(sbrk(0));
}

}  // namespace

void CCHeapReserve::start(size_t spareBytes)
{
    if (s_mappedEnd != nullptr) return;
    mallopt(M_TOP_PAD, static_cast<int>(spareBytes));
    s_mappedEnd = heapEnd();
}

void CCHeapReserve::mapGrowth()
{
    if (s_mappedEnd == nullptr) return;
    char* end = heapEnd();
    // A heap that shrank maps again what it grows back to.
    if (end <= s_mappedEnd) {
        s_mappedEnd = end;
        return;
    }
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    char* from = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(s_mappedEnd) & ~(page - 1));
    // Writing maps the pages without changing what they hold; a kernel without it faults as before.
    madvise(from, static_cast<size_t>(end - from), MADV_POPULATE_WRITE);
    s_mappedEnd = end;
}
