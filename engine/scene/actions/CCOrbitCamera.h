#pragma once

#include "scene/actions/CCActionCamera.h"

// Swings the eye of the target's camera round the camera centre on a sphere: radius (in units of
// the camera's eye distance), zenith (angle Z, from the z axis) and azimuth (angle X, in the x-y
// plane) each move from a start by a delta. Angles are in degrees. A NaN radius or start angle is
// taken from the camera at the first start and kept.
class CCOrbitCamera : public CCActionCamera
{
public:
    CCOrbitCamera() = default;

    static CCOrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX);

    using CCActionInterval::initWithDuration;
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    // The orbit played backwards.
    CCFiniteTimeAction* reverse() override;

    // The camera's eye in spherical coordinates round its centre: radius in eye-distance units,
    // zenith and azimuth in radians.
    void sphericalRadius(float* radius, float* zenith, float* azimuth);

protected:
    float m_fRadius = 0;
    float m_fDeltaRadius = 0;
    float m_fAngleZ = 0;
    float m_fDeltaAngleZ = 0;
    float m_fAngleX = 0;
    float m_fDeltaAngleX = 0;
    float m_fRadZ = 0;
    float m_fRadDeltaZ = 0;
    float m_fRadX = 0;
    float m_fRadDeltaX = 0;
};
