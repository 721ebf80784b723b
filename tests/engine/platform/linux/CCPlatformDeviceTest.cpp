/*
 * Checks that idiom, scale and system version have fixed defaults, and that idiom and scale give
 * back what was set.
 */
#include <gtest/gtest.h>

#include "platform/linux/CCPlatformDevice.h"

TEST(CCPlatformDeviceTest, APhoneAtScaleOneUnlessSet)
{
    EXPECT_EQ(CCPlatformDevice::getIdiom(), CCDeviceIdiom::Phone);
    EXPECT_EQ(CCPlatformDevice::getScale(), 1.0f);
    EXPECT_EQ(CCPlatformDevice::getSystemVersion(), 8.0f);

    CCPlatformDevice::setIdiom(CCDeviceIdiom::Pad);
    CCPlatformDevice::setScale(2.0f);
    EXPECT_EQ(CCPlatformDevice::getIdiom(), CCDeviceIdiom::Pad);
    EXPECT_EQ(CCPlatformDevice::getScale(), 2.0f);

    // The settings are static, so later tests would otherwise start with these values.
    CCPlatformDevice::setIdiom(CCDeviceIdiom::Phone);
    CCPlatformDevice::setScale(1.0f);
}
