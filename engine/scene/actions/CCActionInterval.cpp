/*
 * Keeps the clock of a timed action: a start resets it, each step advances it and passes the
 * normalised time to update, and isDone compares the elapsed seconds with the duration.
 */
#include "scene/actions/CCActionInterval.h"

#include <algorithm>
#include <cfloat>

bool CCActionInterval::initWithDuration(float d)
{
    m_fDuration = d == 0 ? FLT_EPSILON : d;
    m_fElapsed = 0;
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* zone)
{
    CCActionInterval* copy = (zone && zone->m_pCopyObject)
                                 ? static_cast<CCActionInterval*>(zone->m_pCopyObject)
                                 : new CCActionInterval();
    CCZone base(copy);
    CCAction::copyWithZone(&base);
    copy->initWithDuration(m_fDuration);
    return copy;
}

bool CCActionInterval::isDone()
{
    return m_fElapsed >= m_fDuration;
}

void CCActionInterval::startWithTarget(CCNode* target)
{
    CCAction::startWithTarget(target);
    m_fElapsed = 0;
    m_bFirstTick = true;
}

void CCActionInterval::step(float dt)
{
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_fElapsed = 0;
    } else {
        m_fElapsed += dt;
    }

    // With a duration of 2 seconds and steps of 0.5, the first three updates get 0, 0.25 and 0.5.
    float t = m_fElapsed / std::max(m_fDuration, FLT_EPSILON);
    if (t >= 1) {
        t = 1;
    } else if (!(t > 0)) {
        // The negated comparison sends a NaN here too, so update gets a number.
        t = 0;
    }
    update(t);
}

CCFiniteTimeAction* CCActionInterval::reverse()
{
    return nullptr;
}
