#include <gtest/gtest.h>

#include <cmath>

#include "core/math/CCPointExtension.h"

TEST(CCPointExtensionTest, DistanceNormalizeAngleAndLerp)
{
    EXPECT_FLOAT_EQ(ccpDistance(CCPoint(1, 1), CCPoint(4, 5)), 5.0f);

    const CCPoint n = ccpNormalize(CCPoint(3, 4));
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // A zero vector has no direction; callers get a unit vector along x instead of NaNs.
    const CCPoint zero = ccpNormalize(CCPoint(0, 0));
    EXPECT_EQ(zero.x, 1.0f);
    EXPECT_EQ(zero.y, 0.0f);

    EXPECT_FLOAT_EQ(ccpToAngle(CCPoint(0, 2)), 1.5707964f);
    EXPECT_FLOAT_EQ(ccpToAngle(CCPoint(-1, 0)), 3.1415927f);

    const CCPoint mid = ccpLerp(CCPoint(0, 10), CCPoint(10, 20), 0.25f);
    EXPECT_FLOAT_EQ(mid.x, 2.5f);
    EXPECT_FLOAT_EQ(mid.y, 12.5f);

    const CCPoint r = ccpRotateAroundPivot(CCPoint(2, 1), CCPoint(1, 1), 1.5707963f);
    EXPECT_NEAR(r.x, 1.0f, 1e-6f);
    EXPECT_NEAR(r.y, 2.0f, 1e-6f);
}

TEST(CCPointExtensionTest, ClampSwapsReversedBounds)
{
    struct Case
    {
        float value, lo, hi, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
        {5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 10, 0, 10}, {3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clampf(c.value, c.lo, c.hi), c.expected) << c.value << " in " << c.lo << ".." << c.hi;
    }

    const CCPoint p = ccpClamp(CCPoint(-5, 50), CCPoint(0, 40), CCPoint(10, 20));
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 40.0f);
}

TEST(CCPointExtensionTest, LineIntersectGivesParametersOnBothLines)
{
    struct Case
    {
        CCPoint A, B, C, D;
        bool hit;
        float S, T;
    };
    const Case cases[] = {
        // The x axis against the line x = 1.
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, true, 1, 0},
        // Diagonals of a square cross half-way along both.
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f},
        // Parameters are not limited to the segments.
        {{0, 0}, {1, 0}, {4, -1}, {4, 1}, true, 4, 0.5f},
        // Collinear lines: true, with the undivided numerators.
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, true, 0, 0},
    };
    for (const Case& c : cases) {
        float S = -99, T = -99;
        EXPECT_EQ(ccpLineIntersect(c.A, c.B, c.C, c.D, &S, &T), c.hit);
        EXPECT_FLOAT_EQ(S, c.S);
        EXPECT_FLOAT_EQ(T, c.T);
    }
}

TEST(CCPointExtensionTest, LineIntersectRejectsDegenerateAndParallelLines)
{
    float S = -99, T = -99;
    // A line given by one point: S and T stay as they were.
    EXPECT_FALSE(ccpLineIntersect(CCPoint(1, 1), CCPoint(1, 1), CCPoint(0, 0), CCPoint(1, 0), &S, &T));
    EXPECT_FALSE(ccpLineIntersect(CCPoint(0, 0), CCPoint(1, 0), CCPoint(2, 2), CCPoint(2, 2), &S, &T));
    EXPECT_EQ(S, -99.0f);
    EXPECT_EQ(T, -99.0f);

    // Two distinct horizontal lines.
    EXPECT_FALSE(ccpLineIntersect(CCPoint(0, 0), CCPoint(1, 0), CCPoint(0, 1), CCPoint(1, 1), &S, &T));
    // The undivided numerators are still stored.
    EXPECT_EQ(S, -1.0f);
    EXPECT_EQ(T, -1.0f);
}
