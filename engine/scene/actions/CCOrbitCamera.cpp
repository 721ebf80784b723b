/*
 * Moves the eye of the node's camera over a sphere. Creation stores start values and deltas in
 * degrees; starting fills in the start values given as NaN from the camera's present eye and
 * converts the angles to radians; an update then interpolates radius and angles and turns them
 * into x, y and z.
 */
#include "scene/actions/CCOrbitCamera.h"

#include <cfloat>
#include <cmath>

#include "scene/CCCamera.h"
#include "scene/CCNode.h"
#include "scene/actions/CCReverseTime.h"
#include "scene/ccObjectHelpers.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kPi = 3.1415927f;

}  // namespace

CCOrbitCamera* CCOrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX)
{
    return ccCreateWith<CCOrbitCamera>([&](CCOrbitCamera* o) {
        return o->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    });
}

bool CCOrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX)
{
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fRadius = radius;
    m_fDeltaRadius = deltaRadius;
    m_fAngleZ = angleZ;
    m_fDeltaAngleZ = deltaAngleZ;
    m_fAngleX = angleX;
    m_fDeltaAngleX = deltaAngleX;
    // The deltas can be converted now, while the start angles have to wait for the start because
    // they may still be NaN.
    m_fRadDeltaZ = deltaAngleZ * kDegreesToRadians;
    m_fRadDeltaX = deltaAngleX * kDegreesToRadians;
    return true;
}

CCObject* CCOrbitCamera::copyWithZone(CCZone* zone)
{
    CCOrbitCamera* copy = ccCopyTarget<CCOrbitCamera>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    // A copy taken before the first start still carries any NaN and reads its own camera; one
    // taken later gets the values already filled in.
    copy->initWithDuration(m_fDuration, m_fRadius, m_fDeltaRadius, m_fAngleZ, m_fDeltaAngleZ, m_fAngleX,
                           m_fDeltaAngleX);
    return copy;
}

void CCOrbitCamera::startWithTarget(CCNode* target)
{
    // Has to come first, since the spherical reading below goes through the target.
    CCActionInterval::startWithTarget(target);
    float r, zenith, azimuth;
    sphericalRadius(&r, &zenith, &azimuth);
    // NaN compares unequal even to itself, so an ordinary comparison could not find it.
    if (std::isnan(m_fRadius)) m_fRadius = r;
    if (std::isnan(m_fAngleZ)) m_fAngleZ = zenith * kRadiansToDegrees;
    if (std::isnan(m_fAngleX)) m_fAngleX = azimuth * kRadiansToDegrees;
    m_fRadZ = m_fAngleZ * kDegreesToRadians;
    m_fRadX = m_fAngleX * kDegreesToRadians;
}

void CCOrbitCamera::update(float t)
{
    if (!m_pTarget) return;
    // A radius of 1 with a delta of 1 gives 1.5 eye distances at t = 0.5.
    const float r = (m_fRadius + m_fDeltaRadius * t) * CCCamera::getZEye();
    const float za = m_fRadZ + m_fRadDeltaZ * t;
    const float xa = m_fRadX + m_fRadDeltaX * t;
    // A zenith of 0 puts the eye on the z axis through the centre, whatever the azimuth.
    const float i = sinf(za) * cosf(xa) * r + m_fCenterXOrig;
    const float j = sinf(za) * sinf(xa) * r + m_fCenterYOrig;
    const float k = cosf(za) * r + m_fCenterZOrig;
    m_pTarget->getCamera()->setEyeXYZ(i, j, k);
}

// The arcsine covers just -90 to 90 degrees, so a negative x needs the mirrored angle: x = -1, y =
// 1 gives 45, then 180 - 45 = 135.
void CCOrbitCamera::sphericalRadius(float* radius, float* zenith, float* azimuth)
{
    CCCamera* camera = m_pTarget->getCamera();
    float ex, ey, ez, cx, cy, cz;
    camera->getEyeXYZ(&ex, &ey, &ez);
    camera->getCenterXYZ(&cx, &cy, &cz);
    const float x = ex - cx;
    const float y = ey - cy;
    const float z = ez - cz;
    float r = sqrtf(x * x + y * y + z * z);
    float s = sqrtf(x * x + y * y);
    // An eye straight along the z axis has no azimuth; the tiny divisor makes it 0 instead of NaN.
    if (s == 0.0f) s = FLT_EPSILON;
    if (r == 0.0f) r = FLT_EPSILON;
    *zenith = acosf(z / r);
    *azimuth = x < 0 ? kPi - asinf(y / s) : asinf(y / s);
    *radius = r / CCCamera::getZEye();
}

CCFiniteTimeAction* CCOrbitCamera::reverse()
{
    // Negated deltas would need the end values as their start, and these are unknown while a start
    // value is NaN, so this action itself is handed over.
    return CCReverseTime::create(this);
}
