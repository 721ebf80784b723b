#pragma once

#include "core/CCObject.h"
#include "core/math/kmMat4.h"

// A look-at view (eye, centre, up) that a node applies after its own transform when drawn.
// Untouched, it sits just in front of the origin looking at it, which changes nothing.
class CCCamera : public CCObject
{
public:
    CCCamera();

    // Back to the untouched state.
    void restore();
    // Multiplies the current model-view matrix by the look-at matrix, rebuilt only after the eye moved.
    void locate();

    void setEyeXYZ(float x, float y, float z);
    void getEyeXYZ(float* x, float* y, float* z) const;
    void getCenterXYZ(float* x, float* y, float* z) const;
    bool isDirty() const { return m_bDirty; }

    // The eye distance that makes the untouched camera neutral.
    static float getZEye();

protected:
    float m_fEyeX;
    float m_fEyeY;
    float m_fEyeZ;
    float m_fCenterX;
    float m_fCenterY;
    float m_fCenterZ;
    float m_fUpX;
    float m_fUpY;
    float m_fUpZ;
    bool m_bDirty;
    kmMat4 m_lookupMatrix;
};
