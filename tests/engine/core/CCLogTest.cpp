#include <gtest/gtest.h>

#include <string>

#include "engine.h"

TEST(CCLogTest, WritesPrefixTextAndNewline)
{
    testing::internal::CaptureStdout();
    CCLog("%d apples and %s", 3, "pears");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Engine: 3 apples and pears\n");
}

TEST(CCLogTest, CutsLongTextTo16383Characters)
{
    const std::string text(20000, 'x');
    testing::internal::CaptureStdout();
    CCLog("%s", text.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Engine: " + std::string(16383, 'x') + "\n");
}
