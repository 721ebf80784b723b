#pragma once

#include "core/math/CCGeometry.h"

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct CCAffineTransform
{
    float a, b, c, d;
    float tx, ty;
};

inline constexpr CCAffineTransform CCAffineTransformIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
CCAffineTransform CCAffineTransformMakeIdentity();

CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);
// Axis-aligned bounding box of the four transformed corners.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t);

// Translation in t's own space, applied before t.
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle);
// t1 first, then t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
// A singular transform is not detected: the result holds infinities or NaNs.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);
