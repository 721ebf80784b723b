#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/linux/CCHeapReserve.h"
#include "support/GLTestContext.h"

namespace {

// The window of the GL test context has started the reserve, as the application's does.
using CCHeapReserveTest = GLTest;

// Blocks the driver's state copies come in, allocated until the heap's end moves.
std::vector<void*> growHeap(char* from)
{
    std::vector<void*> blocks;
    while (static_cast<char*>(sbrk(0)) == from && blocks.size() < 1024) blocks.push_back(std::malloc(64 << 10));
    return blocks;
}

TEST_F(CCHeapReserveTest, PresentMapsEveryPageTheHeapGrewBy)
{
    CCHeapReserve::mapGrowth();
    char* const before = static_cast<char*>(sbrk(0));
    std::vector<void*> blocks = growHeap(before);
    char* const after = static_cast<char*>(sbrk(0));
    if (after == before) {
        for (void* block : blocks) std::free(block);
        GTEST_SKIP() << "this allocator does not grow the heap by its break";
    }
    // The spare room beyond what was asked is not touched yet: the reserve must map it.
    gl().window().swapBuffers();

    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    char* const first = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(before) & ~(page - 1));
    const size_t pages = static_cast<size_t>(after - first + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(mincore(first, static_cast<size_t>(after - first), resident.data()), 0);
    size_t missing = 0;
    for (unsigned char flags : resident) missing += (flags & 1) == 0 ? 1 : 0;
    EXPECT_EQ(missing, 0u) << "of " << pages << " pages";
    for (void* block : blocks) std::free(block);
}

// A page mapped by the kernel may still trap on the process's first access: the presents read the
// grown heap ahead of the frames that will copy into it, a slice each, so no one frame pays for all.
TEST_F(CCHeapReserveTest, PresentsReadTheGrownHeapASliceAtATime)
{
    for (int i = 0; i < 4096 && CCHeapReserve::unreadBytes() > 0; ++i) CCHeapReserve::mapGrowth();
    ASSERT_EQ(CCHeapReserve::unreadBytes(), 0u);
    char* const before = static_cast<char*>(sbrk(0));
    std::vector<void*> blocks = growHeap(before);
    const size_t grown = static_cast<size_t>(static_cast<char*>(sbrk(0)) - before);
    if (grown == 0) {
        for (void* block : blocks) std::free(block);
        GTEST_SKIP() << "this allocator does not grow the heap by its break";
    }

    gl().window().swapBuffers();
    const size_t unreadAfterOne = CCHeapReserve::unreadBytes();
    EXPECT_GT(unreadAfterOne, 0u) << "a present read all " << grown << " bytes the heap grew by";
    EXPECT_LT(unreadAfterOne, grown);
    int presents = 1;
    while (CCHeapReserve::unreadBytes() > 0 && presents < 4096) {
        gl().window().swapBuffers();
        ++presents;
    }
    EXPECT_EQ(CCHeapReserve::unreadBytes(), 0u) << "after " << presents << " presents";
    for (void* block : blocks) std::free(block);
}

}  // namespace
