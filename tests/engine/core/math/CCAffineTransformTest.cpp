/*
 * Checks 2D affine transforms stored as six floats, where (a, b) and (c, d) are the columns of the
 * linear part and (tx, ty) is the translation. One comparison helper serves the tests that look at
 * whole transforms; the others send points or rectangles through a transform and compare
 * coordinates worked out by hand. The composition tests fix the order conventions: translate and
 * rotate act before the transform they extend, while concatenation applies its first argument
 * first. Inversion is then checked by concatenating a transform with its inverse in both orders.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/CCAffineTransform.h"

namespace {

// Compares field by field, so a failure names the component that differs. A tolerance of 0 demands
// equal values, which suits results that involve no rounding.
void expectTransformNear(const CCAffineTransform& t, const CCAffineTransform& e, float tol = 1e-5f)
{
    EXPECT_NEAR(t.a, e.a, tol);
    EXPECT_NEAR(t.b, e.b, tol);
    EXPECT_NEAR(t.c, e.c, tol);
    EXPECT_NEAR(t.d, e.d, tol);
    EXPECT_NEAR(t.tx, e.tx, tol);
    EXPECT_NEAR(t.ty, e.ty, tol);
}

constexpr float kQuarterTurn = 1.5707963267948966f;

TEST(CCAffineTransformTest, MakeAndIdentity)
{
    const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    expectTransformNear(t, CCAffineTransform{1, 2, 3, 4, 5, 6}, 0);
    expectTransformNear(CCAffineTransformMakeIdentity(), CCAffineTransform{1, 0, 0, 1, 0, 0}, 0);
    expectTransformNear(CCAffineTransformIdentity, CCAffineTransform{1, 0, 0, 1, 0, 0}, 0);
}

TEST(CCAffineTransformTest, ApplyToPointUsesColumnsAndDoublePrecision)
{
    // (a x + c y + tx, b x + d y + ty)
    const CCPoint p = CCPointApplyAffineTransform(CCPoint(2, 3), CCAffineTransformMake(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(p.x, 1 * 2 + 3 * 3 + 5.0f);
    EXPECT_EQ(p.y, 2 * 2 + 4 * 3 + 6.0f);

    // In float, 2^24 + 1 rounds back to 2^24 and the 1 would be lost before the translation.
    const CCAffineTransform big = CCAffineTransformMake(1, 1, 1, 1, -16777216.0f, -16777216.0f);
    const CCPoint q = CCPointApplyAffineTransform(CCPoint(16777216.0f, 1.0f), big);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q.y, 1.0f);
}

TEST(CCAffineTransformTest, ApplyToRectGivesBoundingBoxOfCorners)
{
    const CCRect rect(1, 2, 4, 2);

    const CCRect moved = CCRectApplyAffineTransform(rect, CCAffineTransformMake(2, 0, 0, 3, 10, 20));
    // The corner (1, 2) goes to (1 * 2 + 10, 2 * 3 + 20) = (12, 26), and the 4 by 2 size scales to
    // 8 by 6.
    EXPECT_TRUE(moved.equalsToRect(CCRect(12, 26, 8, 6)));

    // A quarter turn swaps width and height; the origin is the new minimum corner.
    const CCRect turned =
        CCRectApplyAffineTransform(rect, CCAffineTransformRotate(CCAffineTransformIdentity, kQuarterTurn));
    // The turn maps (x, y) to (-y, x). The corners span x 1..5 and y 2..4, so the result spans x
    // -4..-2 and y 1..5.
    EXPECT_NEAR(turned.origin.x, -4.0f, 1e-5f);
    EXPECT_NEAR(turned.origin.y, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.size.width, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.size.height, 4.0f, 1e-5f);

    // A mirror keeps the size positive.
    const CCRect mirrored = CCRectApplyAffineTransform(rect, CCAffineTransformMake(-1, 0, 0, 1, 0, 0));
    // x 1..5 becomes -5..-1, so the minimum comes from what was the right edge.
    EXPECT_TRUE(mirrored.equalsToRect(CCRect(-5, 2, 4, 2)));
}

TEST(CCAffineTransformTest, TranslateAndRotateActInTheTransformsOwnSpace)
{
    // Unequal scales and a non-zero offset make a wrong order visible: translating by (5, 7) gives
    // 2 * 5 + 1 = 11 and 3 * 7 + 1 = 22, not 6 and 8.
    const CCAffineTransform scale = CCAffineTransformMake(2, 0, 0, 3, 1, 1);
    // The translation is scaled by t, as if applied before it.
    expectTransformNear(CCAffineTransformTranslate(scale, 5, 7), CCAffineTransform{2, 0, 0, 3, 11, 22});

    const CCAffineTransform rotated = CCAffineTransformRotate(scale, kQuarterTurn);
    expectTransformNear(rotated, CCAffineTransform{0, 3, -2, 0, 1, 1});
    // Rotation first, then the scale: (1, 0) -> (0, 1) -> (0, 3) + (1, 1).
    const CCPoint p = CCPointApplyAffineTransform(CCPoint(1, 0), rotated);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
}

TEST(CCAffineTransformTest, ConcatAppliesTheFirstTransformFirst)
{
    const CCAffineTransform t1 = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    const CCAffineTransform t2 = CCAffineTransformMake(-2, 1, 0.5f, 3, -7, 8);
    const CCAffineTransform both = CCAffineTransformConcat(t1, t2);

    // The point (1, -2) goes to (0, 0) under t1 and then to (-7, 8) under t2. The opposite order
    // would give (4, -2), so a swapped concatenation fails here.
    for (const CCPoint& p : {CCPoint(0, 0), CCPoint(1, -2), CCPoint(3.5f, 0.25f)}) {
        const CCPoint once = CCPointApplyAffineTransform(p, both);
        const CCPoint twice = CCPointApplyAffineTransform(CCPointApplyAffineTransform(p, t1), t2);
        EXPECT_NEAR(once.x, twice.x, 1e-4f);
        EXPECT_NEAR(once.y, twice.y, 1e-4f);
    }
}

TEST(CCAffineTransformTest, InvertUndoesTheTransform)
{
    const CCAffineTransform transforms[] = {
        CCAffineTransformMake(1, 2, 3, 4, 5, 6),
        CCAffineTransformRotate(CCAffineTransformMake(0.5f, 0, 0, 2, -30, 12), 0.7f),
        CCAffineTransformIdentity,
    };
    for (const CCAffineTransform& t : transforms) {
        const CCAffineTransform inv = CCAffineTransformInvert(t);
        // The product must be the identity from both sides, translation included.
        expectTransformNear(CCAffineTransformConcat(t, inv), CCAffineTransformIdentity, 1e-4f);
        expectTransformNear(CCAffineTransformConcat(inv, t), CCAffineTransformIdentity, 1e-4f);
    }

    // A singular transform is not caught: its inverse is not finite.
    const CCAffineTransform singular = CCAffineTransformInvert(CCAffineTransformMake(1, 2, 2, 4, 0, 0));
    // The determinant is 1 * 4 - 2 * 2 = 0, so callers have to rule out such transforms before
    // inverting.
    EXPECT_FALSE(std::isfinite(singular.a));
}

}  // namespace
