#include "scene/actions/CCRotateTo.h"

#include <cmath>

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

namespace {

// The start angle reduced into (-360, 360) and the turn from it to the destination. Each
// adjustment of the turn is made at most once, so only turns within [-540, 540] end the short way.
void planTurn(float current, float destination, float& start, float& difference)
{
    start = current > 0 ? fmodf(current, 360.0f) : fmodf(current, -360.0f);
    difference = destination - start;
    if (difference > 180) difference -= 360;
    if (difference < -180) difference += 360;
}

}  // namespace

CCRotateTo* CCRotateTo::create(float duration, float angle)
{
    return ccCreateWith<CCRotateTo>(
        [&](CCRotateTo* r) { return r->initWithDuration(duration, angle, angle); });
}

bool CCRotateTo::initWithDuration(float duration, float angleX, float angleY)
{
    CCActionInterval::initWithDuration(duration);
    m_fDstAngleX = angleX;
    m_fDstAngleY = angleY;
    return true;
}

CCObject* CCRotateTo::copyWithZone(CCZone* zone)
{
    CCRotateTo* copy = ccCopyTarget<CCRotateTo>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return copy;
}

void CCRotateTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    planTurn(target->getRotationX(), m_fDstAngleX, m_fStartAngleX, m_fDiffAngleX);
    planTurn(target->getRotationY(), m_fDstAngleY, m_fStartAngleY, m_fDiffAngleY);
}

void CCRotateTo::update(float t)
{
    if (!m_pTarget) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * t);
    m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * t);
}
