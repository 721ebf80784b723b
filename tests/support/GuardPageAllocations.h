#pragma once

#include <cstddef>

// While one is alive, operator new on the calling thread places every block whose size lies in
// [smallest, largest] at the end of its own pages, right before an inaccessible page: a read past
// the end faults at once, even from a library built without sanitizers (which ASan does not
// see). Blocks stay 16-byte aligned, so a block whose size is a multiple of 16 ends exactly at
// the inaccessible page. The replaced operator new (AllocationCounter.cpp) calls the hooks.
class GuardPageAllocations
{
public:
    GuardPageAllocations(std::size_t smallest, std::size_t largest);
    ~GuardPageAllocations();
    GuardPageAllocations(const GuardPageAllocations&) = delete;
    GuardPageAllocations& operator=(const GuardPageAllocations&) = delete;

    // Blocks placed since construction.
    std::size_t count() const;

    // A guarded block for this size, or null when none is wanted (or none can be had).
    static void* allocate(std::size_t size);
    // Frees the block when it is a guarded one; false for any other pointer.
    static bool release(void* memory);
};
