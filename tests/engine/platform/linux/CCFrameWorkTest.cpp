#include <gtest/gtest.h>

#include <vector>

#include "platform/linux/CCClock.h"
#include "platform/linux/CCDisplayTimer.h"
#include "platform/linux/CCFrameWork.h"
#include "platform/linux/CCRunLoop.h"
#include "support/GLTestContext.h"

namespace {

TEST(CCFrameWorkTest, AFrameRunsFromOnePresentsEndToTheNextsStartLessTheWaits)
{
    struct Case
    {
        const char* what;
        std::vector<int64_t> waits;  // between the first present's end (at 100) and the second's start
        int64_t secondBegins;
        int64_t work;
    };
    const Case cases[] = {
        {"no wait", {}, 150, 50},
        {"one wait", {30}, 150, 20},
        {"several waits add up", {10, 15, 5}, 150, 20},
        {"a clock set back counts as no work", {}, 40, 0},
        {"waits longer than the frame count as no work", {80}, 150, 0},
    };
    for (const Case& c : cases) {
        CCFrameWork work;
        work.waited(1000);  // before the first present: no frame is open yet
        work.presented(90, 100);
        EXPECT_EQ(work.count(), 0u) << c.what;
        for (const int64_t wait : c.waits) work.waited(wait);
        work.presented(c.secondBegins, c.secondBegins + 7);
        EXPECT_EQ(work.count(), 1u) << c.what;
        EXPECT_EQ(work.last(), c.work) << c.what;
        // The next frame starts with no waits of its own.
        work.presented(c.secondBegins + 17, c.secondBegins + 20);
        EXPECT_EQ(work.last(), 10) << c.what;
        work.reset();
        work.presented(500, 510);
        EXPECT_EQ(work.count(), 0u) << c.what;
    }
}

// The run loop's frames on a real window, the clock moved by hand: the refreshes' waits leave the
// work alone, and refreshes that present nothing belong to the frame that presents next.
class CCRunLoopFrameWorkTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        CCClock::setShared(&clock_);
    }
    void TearDown() override
    {
        CCClock::setShared(nullptr);
        GLTest::TearDown();
    }

    CCManualClock clock_{{1000, 0}};
};

TEST_F(CCRunLoopFrameWorkTest, WorkBetweenPresentsIsMeasuredWithoutTheWaitsForTheRefresh)
{
    CCRunLoop loop;
    loop.setWindow(&gl().window());
    std::vector<int64_t> works;
    int refresh = 0;
    // Work on every refresh; a present on every second one, as a director at 30 frames a second.
    auto timer = CCDisplayTimer::create([&] {
        ++refresh;
        clock_.advance(1000 * refresh);
        if (refresh % 2 == 0) gl().window().swapBuffers();
    });
    timer->addToRunLoop(&loop);
    for (int i = 0; i < 6; ++i) {
        const uint64_t frames = loop.getFrameWork().count();
        loop.step();
        if (loop.getFrameWork().count() != frames) works.push_back(loop.getFrameWork().last());
    }
    // Presents at refreshes 2, 4 and 6; the first opens the first frame.
    EXPECT_EQ(works, (std::vector<int64_t>{3000 + 4000, 5000 + 6000}));
    timer->invalidate();
    loop.setWindow(nullptr);
}

}  // namespace
