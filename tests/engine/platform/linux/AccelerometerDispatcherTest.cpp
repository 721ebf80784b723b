/*
 * Feeds samples by hand into the shared accelerometer dispatcher and checks what reaches a
 * recording delegate. The delegate is set through a CCAccelerometer, yet the dispatcher is what
 * holds and calls it. As the dispatcher outlives each test, a test clears its delegate before the
 * local object goes away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine.h"

namespace {

class Tilt : public CCAccelerometerDelegate
{
public:
    void didAccelerate(CCAcceleration* acceleration) override
    {
        // The address shows whether the record is reused; the copy keeps the values, which the
        // next sample overwrites.
        records.push_back(acceleration);
        samples.push_back(*acceleration);
    }

    std::vector<CCAcceleration*> records;
    std::vector<CCAcceleration> samples;
};

TEST(AccelerometerDispatcherTest, TurnsDeviceAxesForTheLandscapeRightWindow)
{
    Tilt tilt;
    CCAccelerometer accelerometer;
    accelerometer.setDelegate(&tilt);
    accelerometer.setAccelerometerInterval(1.0f / 60);

    AccelerometerDispatcher* dispatcher = AccelerometerDispatcher::sharedAccelerometerDispather();
    EXPECT_EQ(dispatcher->getDelegate(), &tilt);
    dispatcher->accelerometer(0.1, 0.2, 0.3, 12.5);
    dispatcher->accelerometer(-1.0, 0.0, 0.0, 13.0);

    ASSERT_EQ(tilt.samples.size(), 2u);
    // The window's x is the device's -y and its y is the device's x, so (0.1, 0.2) arrives as
    // (-0.2, 0.1).
    EXPECT_DOUBLE_EQ(tilt.samples[0].x, -0.2);
    EXPECT_DOUBLE_EQ(tilt.samples[0].y, 0.1);
    EXPECT_DOUBLE_EQ(tilt.samples[0].z, 0.3);
    EXPECT_DOUBLE_EQ(tilt.samples[0].timestamp, 12.5);
    EXPECT_DOUBLE_EQ(tilt.samples[1].x, 0.0);
    EXPECT_DOUBLE_EQ(tilt.samples[1].y, -1.0);
    // One record serves every sample.
    EXPECT_EQ(tilt.records[0], tilt.records[1]);
    EXPECT_EQ(tilt.records[0], dispatcher->getAcceleration());
    accelerometer.setDelegate(nullptr);
}

TEST(AccelerometerDispatcherTest, SamplesStopWhenTheDelegateIsCleared)
{
    Tilt first;
    Tilt second;
    CCAccelerometer accelerometer;
    AccelerometerDispatcher* dispatcher = AccelerometerDispatcher::sharedAccelerometerDispather();

    dispatcher->accelerometer(1.0, 0.0, 0.0, 1.0);
    accelerometer.setDelegate(&first);
    // Setting a second delegate replaces the first.
    accelerometer.setDelegate(&second);
    dispatcher->accelerometer(1.0, 0.0, 0.0, 2.0);
    accelerometer.setDelegate(nullptr);
    dispatcher->accelerometer(1.0, 0.0, 0.0, 3.0);

    EXPECT_TRUE(first.samples.empty());
    ASSERT_EQ(second.samples.size(), 1u);
    EXPECT_DOUBLE_EQ(second.samples[0].timestamp, 2.0);
    EXPECT_EQ(dispatcher->getDelegate(), nullptr);
}

}  // namespace
