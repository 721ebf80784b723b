/*
 * Declares a relative rotation with separate turns for X and Y. The turns are set at
 * initialisation, while the start angles are overwritten whenever the action starts.
 */
#pragma once

#include "scene/actions/CCActionInterval.h"

// Turns the node's rotation axes by angles, from wherever they are at start.
class CCRotateBy : public CCActionInterval
{
public:
    CCRotateBy() = default;

    static CCRotateBy* create(float duration, float angle);
    static CCRotateBy* create(float duration, float angleX, float angleY);

    using CCActionInterval::initWithDuration;
    // Without the using declaration above, this overload would hide the inherited one.
    bool initWithDuration(float duration, float angleX, float angleY);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    CCFiniteTimeAction* reverse() override;

protected:
    float m_fAngleX = 0;
    // Taken from the node at start.
    float m_fStartAngleX = 0;
    float m_fAngleY = 0;
    float m_fStartAngleY = 0;
};
