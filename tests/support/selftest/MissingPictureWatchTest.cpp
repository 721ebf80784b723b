/*
 * Checks which log lines a MissingPictureWatch keeps: repeats are merged with a count, while
 * ordinary lines and those with an empty name are dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine.h"
#include "support/MissingPictureWatch.h"

namespace {

TEST(MissingPictureWatchTest, KeepsOnlyMissingPictureLinesOnceEachWithTheirCountUntilTaken)
{
    testing::internal::CaptureStdout();
    std::vector<std::string> taken;
    std::vector<std::string> again;
    {
        MissingPictureWatch watch;
        CCLog("MISprite: image %s is not loaded", "bg_item_3100.png");
        CCLog("a screen opened");
        CCLog("MISprite: image %s is not loaded", "");
        // Joined at once, so the other thread's line is logged before take().
        std::thread([] { CCLog("MISprite: sprite frame %s is not loaded", "poker_1.png"); }).join();
        CCLog("MISprite: image %s is not loaded", "bg_item_3100.png");
        taken = watch.take();
        again = watch.take();
        // Logged after the last take(), so it is still untaken when the watch ends; the next one
        // must not return it.
        CCLog("MISprite: image %s is not loaded", "tag_help_small.png");
    }
    // Once the watch has gone, nothing is kept for the next one.
    CCLog("MISprite: image %s is not loaded", "tag_gold.png");
    MissingPictureWatch next;
    // Ends the capture before the checks, so that their failure messages are printed.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(taken, (std::vector<std::string>{"MISprite: image bg_item_3100.png is not loaded (2 times)",
                                               "MISprite: sprite frame poker_1.png is not loaded"}));
    EXPECT_TRUE(again.empty());
    EXPECT_TRUE(next.take().empty());
}

}  // namespace
