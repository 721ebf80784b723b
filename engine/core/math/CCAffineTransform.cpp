/*
 * Builds, combines and applies 2D affine transforms that map x to a*x + c*y + tx and y to b*x +
 * d*y + ty. Each function returns a new value and leaves its arguments unchanged. Translate and
 * rotate act on a point before the given transform does, while concat applies t1 first and then
 * t2.
 */
#include "core/math/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return CCAffineTransform{a, b, c, d, tx, ty};
}

CCAffineTransform CCAffineTransformMakeIdentity()
{
    return CCAffineTransformIdentity;
}

CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t)
{
    // Double precision keeps large translations from eating the small terms.
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return CCPoint(static_cast<float>(x), static_cast<float>(y));
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t)
{
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMinY();
    const float top = rect.getMaxY();

    // Rotation can make any corner the outermost, so all four are mapped and boxed. A 2 x 1
    // rectangle at the origin turned by 90 degrees gives x from -1 to 0 and y from 0 to 2.
    const CCPoint corners[4] = {
        CCPointApplyAffineTransform(CCPoint(left, bottom), t),
        CCPointApplyAffineTransform(CCPoint(right, bottom), t),
        CCPointApplyAffineTransform(CCPoint(left, top), t),
        CCPointApplyAffineTransform(CCPoint(right, top), t),
    };

    float minX = corners[0].x, maxX = corners[0].x;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty)
{
    // The offset passes through t's linear part: with a = d = 2 and b = c = 0, translating by (3,
    // 0) adds 6 to tx.
    return CCAffineTransform{t.a, t.b, t.c, t.d, t.a * tx + t.c * ty + t.tx, t.b * tx + t.d * ty + t.ty};
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle)
{
    // The angle is in radians.
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    return CCAffineTransform{
        t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    // Order matters: doubling and then moving by 3 takes x = 1 to 5, the reverse takes it to 8.
    return CCAffineTransform{t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t)
{
    // The determinant must not be 0, as it is after scaling one axis to 0, since such a transform
    // has no inverse.
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    // For a = d = 2 and tx = 6, k is 0.25, a becomes 0.5 and tx becomes -3, which takes 8 back to
    // 1.
    return CCAffineTransform{
        k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx), k * (t.b * t.tx - t.a * t.ty)};
}
