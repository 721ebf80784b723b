/*
 * Runs an interval action in an endless loop by stepping it directly and restarting it when it is
 * done. This action's own duration and elapsed time play no part in that, and it ends when
 * something outside stops it.
 */
#include "scene/actions/CCRepeatForever.h"

#include "scene/ccObjectHelpers.h"

CCRepeatForever::~CCRepeatForever()
{
    if (m_pInnerAction) m_pInnerAction->release();
}

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action)
{
    return ccCreateWith<CCRepeatForever>([&](CCRepeatForever* r) { return r->initWithAction(action); });
}

bool CCRepeatForever::initWithAction(CCActionInterval* action)
{
    ccRetainAssign(m_pInnerAction, action);
    return true;
}

CCObject* CCRepeatForever::copyWithZone(CCZone* zone)
{
    CCRepeatForever* copy = ccCopyTarget<CCRepeatForever>(zone);
    CCZone base(copy);
    // Goes past the interval base class, as this action sets no duration of its own.
    CCAction::copyWithZone(&base);
    copy->initWithAction(ccAutoreleasedCopy(m_pInnerAction));
    return copy;
}

void CCRepeatForever::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCRepeatForever::step(float dt)
{
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // Time past the end is carried over to keep the loop's pace: a 1 second action at 1.05
        // gives 0.05. It must be read before the restart begins a new cycle.
        const float excess = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        // The restart's first tick updates with 0; the excess then moves the new cycle on.
        m_pInnerAction->step(0);
        m_pInnerAction->step(excess);
    }
}

bool CCRepeatForever::isDone()
{
    return false;
}

CCFiniteTimeAction* CCRepeatForever::reverse()
{
    // The cast yields null both when there is no reverse and when the reverse is not an interval
    // action.
    auto* reversed = dynamic_cast<CCActionInterval*>(m_pInnerAction->reverse());
    return reversed ? create(reversed) : nullptr;
}
