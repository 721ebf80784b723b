#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

    // A scale that could not be a screen's is refused.
    for (float bad :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        CCPlatformDevice::setScale(bad);
        EXPECT_EQ(CCPlatformDevice::getScale(), 2.0f) << bad;
    }
    CCPlatformDevice::setIdiom(CCDeviceIdiom::Phone);
    CCPlatformDevice::setScale(1.0f);
}
