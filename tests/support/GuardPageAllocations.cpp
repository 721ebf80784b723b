/*
 * Places chosen allocations just before an inaccessible page, so that running past the end of one
 * faults on the spot. While an object lives, its thread's requests within the size range each get
 * a mapping of their own, recorded in a table that release() searches by address. The switch and
 * count are per thread but the table is shared, so a block can be released by another thread or
 * after the object is gone. Null or false means the request was not handled here.
 */
#include "support/GuardPageAllocations.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <mutex>

namespace {

constexpr std::size_t kAlignment = 16;
constexpr std::size_t kMaxBlocks = 256;

struct Block
{
    void* memory = nullptr;
    void* mapping = nullptr;
    std::size_t mappingSize = 0;
};

thread_local bool t_active = false;
thread_local std::size_t t_smallest = 0;
thread_local std::size_t t_largest = 0;
thread_local std::size_t t_count = 0;

// Fixed storage: the hooks run inside operator new and delete, so they never allocate.
std::mutex g_mutex;
Block g_blocks[kMaxBlocks];
std::atomic<std::size_t> g_live{0};

}  // namespace

// Defined beside the replaced operator new; without it the hooks would never be called.
extern const bool g_operatorNewReplaced;

GuardPageAllocations::GuardPageAllocations(std::size_t smallest, std::size_t largest)
{
    if (!g_operatorNewReplaced) std::abort();
    t_smallest = smallest;
    t_largest = largest;
    t_count = 0;
    t_active = true;
}

GuardPageAllocations::~GuardPageAllocations()
{
    t_active = false;
}

std::size_t GuardPageAllocations::count() const
{
    return t_count;
}

void* GuardPageAllocations::allocate(std::size_t size)
{
    if (!t_active || size < t_smallest || size > t_largest) return nullptr;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Leaves room for the alignment: with 4096-byte pages, 4090 bytes take 2 data pages, and the
    // guard makes the mapping 12288.
    const std::size_t dataPages = (size + kAlignment + page - 1) / page;
    const std::size_t mappingSize = (dataPages + 1) * page;
    void* mapping = mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return nullptr;
    auto* guard = static_cast<char*>(mapping) + dataPages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        munmap(mapping, mappingSize);
        return nullptr;
    }
    const auto end = reinterpret_cast<std::uintptr_t>(guard);
    // Rounding down keeps the alignment: 100 bytes start 112 before the guard, leaving a gap of
    // 12, while multiples of 16 end exactly at it.
    void* memory = reinterpret_cast<void*>((end - size) & ~std::uintptr_t{kAlignment - 1});

    std::lock_guard<std::mutex> lock(g_mutex);
    for (Block& block : g_blocks) {
        if (block.memory != nullptr) continue;
        block = {memory, mapping, mappingSize};
        ++g_live;
        ++t_count;
        return memory;
    }
    // Every slot is taken, so the mapping is given back.
    munmap(mapping, mappingSize);
    return nullptr;
}

bool GuardPageAllocations::release(void* memory)
{
    // Ordinary frees skip the lock while no guarded block is live.
    if (memory == nullptr || g_live.load() == 0) return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (Block& block : g_blocks) {
        if (block.memory != memory) continue;
        munmap(block.mapping, block.mappingSize);
        block = {};
        --g_live;
        return true;
    }
    return false;
}
