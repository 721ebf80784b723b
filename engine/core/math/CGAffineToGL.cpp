/*
 * Spreads a 2D affine transform over a column-major 4x4 matrix, zeroing the rest before setting
 * the diagonal.
 */
#include "core/math/CGAffineToGL.h"

#include <cstring>

kmMat4* CGAffineToGL(const CCAffineTransform* t, kmMat4* pOut)
{
    float* m = pOut->mat;
    std::memset(m, 0, sizeof pOut->mat);
    m[0] = t->a;
    m[1] = t->b;
    m[4] = t->c;
    m[5] = t->d;
    m[12] = t->tx;
    m[13] = t->ty;
    m[10] = 1.0f;
    m[15] = 1.0f;
    return pOut;
}
