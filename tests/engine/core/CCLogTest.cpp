/*
 * Checks the line CCLog writes to standard output and the text it passes to an observer, which
 * comes without prefix or newline.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCLogObserver.h"
#include "engine.h"

TEST(CCLogTest, WritesPrefixTextAndNewline)
{
    testing::internal::CaptureStdout();
    CCLog("%d apples and %s", 3, "pears");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Engine: 3 apples and pears\n");
}

TEST(CCLogTest, CutsLongTextTo16383Characters)
{
    // The limit covers the formatted text alone: 20000 characters become 16383, and the
    // 8-character prefix and the newline come on top, 16392 in all.
    const std::string text(20000, 'x');
    testing::internal::CaptureStdout();
    CCLog("%s", text.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Engine: " + std::string(16383, 'x') + "\n");
}

namespace {
// The observer lambda captures nothing, so it reaches the test's local string through this
// pointer.
std::string* s_seen = nullptr;
}

TEST(CCLogTest, ObserverSeesEachLineTextUntilRemoved)
{
    std::string seen;
    s_seen = &seen;
    CCLogSetObserver([](const char* text) { *s_seen += std::string(text) + "|"; });
    testing::internal::CaptureStdout();
    CCLog("%d apples", 3);
    CCLog("pears");
    CCLogSetObserver(nullptr);
    CCLog("plums");
    const std::string out = testing::internal::GetCapturedStdout();
    s_seen = nullptr;
    EXPECT_EQ(seen, "3 apples|pears|");
    EXPECT_EQ(out, "Engine: 3 apples\nEngine: pears\nEngine: plums\n");
}
