#pragma once

#include "core/math/CCGeometry.h"

// Free functions on points used as 2D vectors.

float ccpDistance(const CCPoint& v1, const CCPoint& v2);
// (1, 0) for the zero vector.
CCPoint ccpNormalize(const CCPoint& v);
// Radians, atan2f(v.y, v.x).
float ccpToAngle(const CCPoint& v);
CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha);
// lo and hi are swapped first when lo > hi.
float clampf(float value, float min_inclusive, float max_inclusive);
CCPoint ccpClamp(const CCPoint& p, const CCPoint& min_inclusive, const CCPoint& max_inclusive);
CCPoint ccpRotateAroundPivot(const CCPoint& v, const CCPoint& pivot, float angle);

// Intersection of the lines A + S(B - A) and C + T(D - C). False when either line is a single
// point (S and T untouched) or when the lines are parallel and distinct. For collinear lines S and
// T keep the undivided numerators. S and T are not limited to [0, 1].
bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* S,
                      float* T);
