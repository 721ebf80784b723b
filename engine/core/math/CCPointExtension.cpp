/*
 * Treats points as 2D vectors for distance, direction, interpolation, clamping and line
 * intersection. The functions are stateless, and ccpClamp applies clampf to x and y separately, so
 * swapped bounds are put right per axis.
 */
#include "core/math/CCPointExtension.h"

#include <cmath>
#include <utility>

float ccpDistance(const CCPoint& v1, const CCPoint& v2)
{
    const float dx = v1.x - v2.x;
    const float dy = v1.y - v2.y;
    return sqrtf(dx * dx + dy * dy);
}

CCPoint ccpNormalize(const CCPoint& v)
{
    const float length = sqrtf(v.x * v.x + v.y * v.y);
    // Components so small that their squares underflow to zero take this branch too.
    if (length == 0.0f) return CCPoint(1.0f, 0.0f);
    return v / length;
}

float ccpToAngle(const CCPoint& v)
{
    return atan2f(v.y, v.x);
}

CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha)
{
    // alpha is not clamped: values outside 0 to 1 extrapolate beyond a or b.
    return a * (1.0f - alpha) + b * alpha;
}

float clampf(float value, float min_inclusive, float max_inclusive)
{
    if (min_inclusive > max_inclusive) std::swap(min_inclusive, max_inclusive);
    // NaN fails both comparisons and comes out as the maximum.
    return value < min_inclusive ? min_inclusive : value < max_inclusive ? value : max_inclusive;
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& min_inclusive, const CCPoint& max_inclusive)
{
    return CCPoint(clampf(p.x, min_inclusive.x, max_inclusive.x),
                   clampf(p.y, min_inclusive.y, max_inclusive.y));
}

CCPoint ccpRotateAroundPivot(const CCPoint& v, const CCPoint& pivot, float angle)
{
    return v.rotateAroundPivot(pivot, angle);
}

bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* S,
                      float* T)
{
    // A line given by two equal points has no direction.
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;

    const float BAx = B.x - A.x;
    const float BAy = B.y - A.y;
    const float DCx = D.x - C.x;
    const float DCy = D.y - C.y;
    const float ACx = A.x - C.x;
    const float ACy = A.y - C.y;

    // For A (0, 0), B (2, 0), C (1, -1), D (1, 1), denom is 4 and both numerators are 2, so S = T
    // = 0.5 and the lines meet at (1, 0).
    const float denom = BAx * DCy - BAy * DCx;
    *S = DCx * ACy - DCy * ACx;
    *T = BAx * ACy - BAy * ACx;

    if (denom == 0.0f) {
        // Parallel: they meet only when they lie on one another.
        return *S == 0.0f || *T == 0.0f;
    }

    *S = *S / denom;
    *T = *T / denom;
    return true;
}
