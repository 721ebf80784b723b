/*
 * Fills four-component vectors and multiplies them by column-major matrices, handing the finished
 * components to kmVec4Fill.
 */
#include "core/math/kmVec4.h"

#include "core/math/kmMat4.h"

kmVec4* kmVec4Fill(kmVec4* pOut, float x, float y, float z, float w)
{
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    pOut->w = w;
    return pOut;
}

kmVec4* kmVec4Transform(kmVec4* pOut, const kmVec4* pV, const kmMat4* pM)
{
    const float* m = pM->mat;
    // Locals first so pOut may alias pV.
    const float x = pV->x * m[0] + pV->y * m[4] + pV->z * m[8] + pV->w * m[12];
    // Each component takes a matrix row, hence the stride of 4; w = 1 adds the translation and w =
    // 0 ignores it.
    const float y = pV->x * m[1] + pV->y * m[5] + pV->z * m[9] + pV->w * m[13];
    const float z = pV->x * m[2] + pV->y * m[6] + pV->z * m[10] + pV->w * m[14];
    const float w = pV->x * m[3] + pV->y * m[7] + pV->z * m[11] + pV->w * m[15];
    return kmVec4Fill(pOut, x, y, z, w);
}
