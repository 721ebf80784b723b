/*
 * Replaces the global operator new and delete for the whole program. The forms below all pass
 * through allocate() and release(), which try GuardPageAllocations first and fall back on malloc
 * and free; allocate() also counts while the calling thread has a counter alive.
 */
#include "support/AllocationCounter.h"

#include "support/GuardPageAllocations.h"

#include <cstdlib>
#include <new>

namespace {

// Both are per thread, so allocations on other threads are not counted. Counters on one thread
// share them: a second would restart the first one's count.
thread_local bool t_counting = false;
thread_local std::size_t t_allocations = 0;

void* allocate(std::size_t size)
{
    if (t_counting) ++t_allocations;
    // operator new must not return null for size 0, but malloc(0) may.
    if (size == 0) size = 1;
    if (void* guarded = GuardPageAllocations::allocate(size)) return guarded;
    for (;;) {
        if (void* memory = std::malloc(size)) return memory;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // The handler may free some memory, so malloc is tried again; it can also end the loop by
        // throwing.
        handler();
    }
}

void release(void* memory)
{
    // Guarded memory did not come from malloc and must not reach free.
    if (!GuardPageAllocations::release(memory)) std::free(memory);
}

}  // namespace

// Referenced by GuardPageAllocations so that linking it links the replacement below too.
extern const bool g_operatorNewReplaced = true;

AllocationCounter::AllocationCounter()
{
    t_allocations = 0;
    t_counting = true;
}

AllocationCounter::~AllocationCounter()
{
    t_counting = false;
}

std::size_t AllocationCounter::count() const
{
    return t_allocations;
}

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* memory) noexcept
{
    release(memory);
}
void operator delete[](void* memory) noexcept
{
    release(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    release(memory);
}
