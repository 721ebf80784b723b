#pragma once

#include "core/math/kmVec3.h"

// Column-major 4x4 matrix: element (row r, column c) is mat[r + 4 c]; the translation is in
// mat[12..14]. glUniformMatrix4fv takes it without transposition.
struct kmMat4
{
    float mat[16];
};

kmMat4* kmMat4Identity(kmMat4* pOut);
kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn);
// pOut = pM1 x pM2 (pM2 is applied to a vector first). pOut may be pM1 or pM2.
kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2);
// out = y x x on 16 floats each; out may alias either input.
void kmMat4MultiplyNEON(const float* x, const float* y, float* out);
// Null, with pOut untouched, when pM is singular.
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM);
kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z);
// Null, with pOut untouched, for zFar == zNear, a zero field of view or a zero aspect.
kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, float fovY, float aspect, float zNear, float zFar);
kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, float left, float right, float bottom, float top,
                                     float nearVal, float farVal);
// The eye must differ from the centre and up must not be parallel to the view direction.
kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp);
