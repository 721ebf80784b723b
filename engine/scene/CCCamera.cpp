/*
 * Keeps a look-at view and its cached matrix: moving the eye only marks the matrix stale, and
 * locate rebuilds it on the next use, so several moves cost one rebuild.
 */
#include "scene/CCCamera.h"

#include <cfloat>

#include "core/math/kmGLMatrix.h"
#include "core/math/kmVec3.h"

CCCamera::CCCamera()
{
    restore();
}

void CCCamera::restore()
{
    m_fEyeX = m_fEyeY = 0.0f;
    m_fEyeZ = getZEye();
    m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;
    m_fUpX = 0.0f;
    m_fUpY = 1.0f;
    m_fUpZ = 0.0f;
    // Not dirty, because the identity set below already stands for this state; locate multiplies
    // by it without computing a look-at.
    m_bDirty = false;
    kmMat4Identity(&m_lookupMatrix);
}

void CCCamera::locate()
{
    if (m_bDirty) {
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    kmGLMultMatrix(&m_lookupMatrix);
}

void CCCamera::setEyeXYZ(float x, float y, float z)
{
    m_fEyeX = x;
    m_fEyeY = y;
    m_fEyeZ = z;
    m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* x, float* y, float* z) const
{
    *x = m_fEyeX;
    *y = m_fEyeY;
    *z = m_fEyeZ;
}

void CCCamera::getCenterXYZ(float* x, float* y, float* z) const
{
    *x = m_fCenterX;
    *y = m_fCenterY;
    *z = m_fCenterZ;
}

// Tiny but not zero: with the centre at the origin, an eye at zero would leave the look-at without
// a viewing direction.
float CCCamera::getZEye()
{
    return FLT_EPSILON;
}
