/*
 * Checks the value a float interpolator gives for a progress t between a start and an end value.
 * Below 1 the curve type decides; from 1 on the end value comes back, whatever the type. at() sets
 * up a new interpolator for each value, so no case depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine.h"

namespace {

float at(int type, float start, float end, float t)
{
    CDFloatInterpolator interpolator;
    interpolator.init(type, start, end);
    return interpolator.interpolate(t);
}

TEST(CDFloatInterpolatorTest, CurvesBetweenStartAndEnd)
{
    struct Case
    {
        int type;
        float start;
        float end;
        float t;
        float expected;
    };
    // The S-curve is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625, times 10. The
    // rising exponential is 2^(10(t - 1)) - 0.001; at 0 this would give about -0.0002 over a range
    // of 10, outside the tolerance, so progress 0 needs a case of its own. The falling one is
    // 2^(-10t), 0.03125 at one half.
    const Case cases[] = {
        {kCDInterpolationLinear, 0, 10, 0.5f, 5.0f},
        {kCDInterpolationLinear, 10, 0, 0.25f, 7.5f},
        {kCDInterpolationSCurve, 0, 10, 0.5f, 5.0f},
        {kCDInterpolationSCurve, 0, 10, 0.25f, 1.5625f},
        {kCDInterpolationSCurve, 0, 10, 0.0f, 0.0f},
        // Rising exponentials start slowly and end short of the end value.
        {kCDInterpolationExponential, 0, 10, 0.5f, (0.03125f - 0.001f) * 10},
        {kCDInterpolationExponential, 0, 10, 0.0f, 0.0f},
        {kCDInterpolationExponential, 0, 10, 0.999f, (std::pow(2.0f, -0.01f) - 0.001f) * 10},
        // Falling ones start fast.
        {kCDInterpolationExponential, 10, 0, 0.5f, 10 * 0.03125f},
        {kCDInterpolationExponential, 10, 0, 0.0f, 10.0f},
        {kCDInterpolationExponential, 4, 4, 0.3f, 4.0f},
        {7, 0, 10, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " from " << c.start << " to " << c.end << " at " << c.t);
        EXPECT_NEAR(at(c.type, c.start, c.end, c.t), c.expected, 1e-5f);
    }
}

TEST(CDFloatInterpolatorTest, ProgressOfOneOrMoreGivesTheEndForEveryType)
{
    for (int type : {0, 1, 2, 7}) {
        for (float t : {1.0f, 2.5f}) {
            EXPECT_EQ(at(type, 3, -2, t), -2.0f) << type << " at " << t;
            // Compared exactly: at 1 the rising exponential by itself would reach only 0.999 of
            // the way, 9.99 instead of 10.
            EXPECT_EQ(at(type, 0, 10, t), 10.0f) << type << " at " << t;
        }
    }
}

}  // namespace
