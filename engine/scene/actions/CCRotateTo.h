#pragma once

#include "scene/actions/CCActionInterval.h"

// Turns both rotation axes of the node to an angle, the shorter way round.
class CCRotateTo : public CCActionInterval
{
public:
    CCRotateTo() = default;

    static CCRotateTo* create(float duration, float angle);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // Reduces the start angle into (-360, 360) keeping its sign, then the turn into [-180, 180].
    void startWithTarget(CCNode* target) override;

    using CCActionInterval::initWithDuration;
    virtual bool initWithDuration(float duration, float angleX, float angleY);

protected:
    float m_fDstAngleX = 0;
    float m_fStartAngleX = 0;
    float m_fDiffAngleX = 0;
    float m_fDstAngleY = 0;
    float m_fStartAngleY = 0;
    float m_fDiffAngleY = 0;
};
