/*
 * Implements 3D vector arithmetic on caller-owned storage. Results are mostly written through
 * kmVec3Fill, whose arguments are evaluated before it stores anything, so outputs may alias
 * inputs; pOut is returned for chaining.
 */
#include "core/math/kmVec3.h"

#include <cmath>

#include "core/math/kmMat4.h"
#include "core/math/kmVec4.h"

kmVec3* kmVec3Fill(kmVec3* pOut, float x, float y, float z)
{
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    return pOut;
}

kmVec3* kmVec3Assign(kmVec3* pOut, const kmVec3* pIn)
{
    if (pOut == pIn) return pOut;
    *pOut = *pIn;
    return pOut;
}

float kmVec3Length(const kmVec3* pIn)
{
    return sqrtf(pIn->x * pIn->x + pIn->y * pIn->y + pIn->z * pIn->z);
}

kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* pIn)
{
    const float l = 1.0f / kmVec3Length(pIn);
    return kmVec3Fill(pOut, pIn->x * l, pIn->y * l, pIn->z * l);
}

kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2)
{
    // Computed into locals first so pOut may alias an input.
    const float x = pV1->y * pV2->z - pV2->y * pV1->z;
    const float y = pV2->x * pV1->z - pV2->z * pV1->x;
    const float z = pV1->x * pV2->y - pV2->x * pV1->y;
    return kmVec3Fill(pOut, x, y, z);
}

kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2)
{
    return kmVec3Fill(pOut, pV1->x - pV2->x, pV1->y - pV2->y, pV1->z - pV2->z);
}

kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM)
{
    kmVec4 in;
    kmVec4 out;
    kmVec4Fill(&in, pV->x, pV->y, pV->z, 1.0f);
    kmVec4Transform(&out, &in, pM);
    // The division matters for projections: (4, 6, 8) with w = 2 becomes (2, 3, 4). An affine
    // matrix keeps w at 1.
    return kmVec3Fill(pOut, out.x / out.w, out.y / out.w, out.z / out.w);
}
