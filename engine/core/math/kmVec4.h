/*
 * Declares a four-float vector whose functions write to pOut and return it.
 */
#pragma once

struct kmVec4
{
    float x;
    float y;
    float z;
    float w;
};

struct kmMat4;

kmVec4* kmVec4Fill(kmVec4* pOut, float x, float y, float z, float w);
// pOut = pM x pV.
kmVec4* kmVec4Transform(kmVec4* pOut, const kmVec4* pV, const kmMat4* pM);
