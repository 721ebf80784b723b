/*
 * Builds, multiplies and inverts column-major 4x4 matrices. Products go through
 * kmMat4MultiplyNEON, which works a column at a time in vector registers, and inversion runs
 * Gauss-Jordan elimination on a private copy. The projection builders write their elements
 * directly, while kmMat4LookAt composes a rotation with a translation. Functions return pOut so
 * calls can be chained, or null where inversion or the perspective projection cannot be computed.
 */
#include "core/math/kmMat4.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Four floats in one vector register; the compiler maps it onto the processor's vector unit.
typedef float kmLane4 __attribute__((vector_size(16)));

// A float array need not have the 16-byte alignment of the vector type, so the bytes are copied
// and the pointer is not cast.
kmLane4 loadColumn(const float* p)
{
    kmLane4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Gauss-Jordan elimination with full pivoting, in place. False when a pivot is exactly zero.
bool kmMat4GaussJordan(float a[16])
{
    auto at = [a](int row, int col) -> float& { return a[row + 4 * col]; };

    // These record the row and column where each step found its pivot, so the swaps can be undone
    // at the end.
    int indxc[4];
    int indxr[4];
    bool pivoted[4] = {false, false, false, false};
    int irow = 0;
    int icol = 0;

    for (int i = 0; i < 4; ++i) {
        float big = 0.0f;
        for (int j = 0; j < 4; ++j) {
            if (pivoted[j]) continue;
            for (int k = 0; k < 4; ++k) {
                if (pivoted[k]) continue;
                // >= so that among equal magnitudes the last one scanned wins.
                if (std::fabs(at(j, k)) >= big) {
                    big = std::fabs(at(j, k));
                    irow = j;
                    icol = k;
                }
            }
        }
        pivoted[icol] = true;

        // The swap brings the pivot onto the diagonal: one found at row 2, column 0 moves to row
        // 0, column 0.
        if (irow != icol) {
            for (int l = 0; l < 4; ++l) std::swap(at(irow, l), at(icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        // The pivot is the largest magnitude left, so zero here means the whole remaining block is
        // zero and the matrix has no inverse.
        if (at(icol, icol) == 0.0f) return false;

        const float pivinv = 1.0f / at(icol, icol);
        // Writing 1 before scaling lets the inverse grow in the same storage: a pivot of 4 becomes
        // 1, then 0.25.
        at(icol, icol) = 1.0f;
        for (int l = 0; l < 4; ++l) at(icol, l) *= pivinv;

        for (int ll = 0; ll < 4; ++ll) {
            if (ll == icol) continue;
            // The factor is saved before its slot is zeroed, because the subtraction below refills
            // that slot with an element of the inverse.
            const float dum = at(ll, icol);
            at(ll, icol) = 0.0f;
            for (int l = 0; l < 4; ++l) at(ll, l) -= at(icol, l) * dum;
        }
    }

    // Row swaps of the input appear as column swaps of the inverse, so they are undone on columns,
    // last one first.
    for (int l = 3; l >= 0; --l) {
        if (indxr[l] == indxc[l]) continue;
        for (int k = 0; k < 4; ++k) std::swap(at(k, indxr[l]), at(k, indxc[l]));
    }
    return true;
}

}  // namespace

kmMat4* kmMat4Identity(kmMat4* pOut)
{
    std::memset(pOut->mat, 0, sizeof pOut->mat);
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn)
{
    if (pOut != pIn) std::memcpy(pOut->mat, pIn->mat, sizeof pOut->mat);
    return pOut;
}

void kmMat4MultiplyNEON(const float* x, const float* y, float* out)
{
    // Column j of y x x is the columns of y weighted by the scalars of column j of x.
    const kmLane4 c0 = loadColumn(y);
    const kmLane4 c1 = loadColumn(y + 4);
    const kmLane4 c2 = loadColumn(y + 8);
    const kmLane4 c3 = loadColumn(y + 12);

    // x is still being read while columns are produced, so writing straight to out would corrupt
    // the product when the two alias.
    float result[16];
    for (int j = 0; j < 4; ++j) {
        const float* s = x + 4 * j;
        const kmLane4 column = c0 * s[0] + c1 * s[1] + c2 * s[2] + c3 * s[3];
        std::memcpy(result + 4 * j, &column, sizeof column);
    }
    std::memcpy(out, result, sizeof result);
}

kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2)
{
    // The arguments are exchanged because the kernel computes its second operand times its first.
    kmMat4MultiplyNEON(pM2->mat, pM1->mat, pOut->mat);
    return pOut;
}

kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM)
{
    // Elimination overwrites its input even when it fails, so it runs on a copy. This also lets
    // pOut be pM.
    kmMat4 inv = *pM;
    if (!kmMat4GaussJordan(inv.mat)) return nullptr;
    return kmMat4Assign(pOut, &inv);
}

kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z)
{
    kmMat4Identity(pOut);
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, float fovY, float aspect, float zNear, float zFar)
{
    // 0.017453 is the engine's degrees-to-radians factor, a little below pi / 180.
    const float r = static_cast<float>(fovY * 0.5 * 0.017453);
    const float deltaZ = zFar - zNear;
    const float s = static_cast<float>(std::sin(static_cast<double>(r)));
    // Checked before the first write, so a failure leaves pOut as it was.
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f) return nullptr;

    const float cot = static_cast<float>(std::cos(static_cast<double>(r)) / s);
    std::memset(pOut->mat, 0, sizeof pOut->mat);
    pOut->mat[0] = cot / aspect;
    pOut->mat[5] = cot;
    // With zNear 1 and zFar 3 the depth terms are -2 and -3: z = -1 maps to -1 / 1 = -1 and z = -3
    // to 3 / 3 = 1.
    pOut->mat[10] = -(zFar + zNear) / deltaZ;
    pOut->mat[11] = -1.0f;
    pOut->mat[14] = -2.0f * zNear * zFar / deltaZ;
    pOut->mat[15] = 0.0f;
    return pOut;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, float left, float right, float bottom, float top,
                                     float nearVal, float farVal)
{
    // Opposite bounds must differ, as their differences are divisors. With left 0 and right 480, x
    // = 0 maps to -1 and x = 480 to 1.
    std::memset(pOut->mat, 0, sizeof pOut->mat);
    pOut->mat[0] = 2.0f / (right - left);
    pOut->mat[5] = 2.0f / (top - bottom);
    pOut->mat[10] = -2.0f / (farVal - nearVal);
    pOut->mat[12] = -((right + left) / (right - left));
    pOut->mat[13] = -((top + bottom) / (top - bottom));
    pOut->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    pOut->mat[15] = 1.0f;
    return pOut;
}

kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp)
{
    kmVec3 f;
    kmVec3Subtract(&f, pCenter, pEye);
    kmVec3Normalize(&f, &f);

    kmVec3 up;
    kmVec3Normalize(&up, pUp);

    kmVec3 s;
    kmVec3Cross(&s, &f, &up);
    kmVec3Normalize(&s, &s);

    // s and f are perpendicular unit vectors, so their cross product already has length 1.
    kmVec3 u;
    kmVec3Cross(&u, &s, &f);

    kmMat4 view;
    kmMat4Identity(&view);
    view.mat[0] = s.x;
    view.mat[4] = s.y;
    view.mat[8] = s.z;
    view.mat[1] = u.x;
    view.mat[5] = u.y;
    view.mat[9] = u.z;
    view.mat[2] = -f.x;
    view.mat[6] = -f.y;
    view.mat[10] = -f.z;

    kmMat4 translate;
    kmMat4Translation(&translate, -pEye->x, -pEye->y, -pEye->z);
    // The translation is on the right, so the eye moves to the origin before the axes are rotated.
    return kmMat4Multiply(pOut, &view, &translate);
}
