#pragma once

struct kmVec3
{
    float x;
    float y;
    float z;
};

struct kmMat4;

kmVec3* kmVec3Fill(kmVec3* pOut, float x, float y, float z);
// Does nothing when pOut and pIn are the same vector.
kmVec3* kmVec3Assign(kmVec3* pOut, const kmVec3* pIn);
float kmVec3Length(const kmVec3* pIn);
// No zero check: the zero vector gives NaNs.
kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* pIn);
kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2);
kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2);
// (x, y, z, 1) through pM, then divided by the resulting w (no zero check).
kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);
