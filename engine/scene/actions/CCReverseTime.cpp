/*
 * Plays a retained action backwards by feeding it mirrored time. Start and stop are passed on to
 * the inner action, so it takes its own start state from the node before the first update reaches
 * it.
 */
#include "scene/actions/CCReverseTime.h"

#include "scene/ccObjectHelpers.h"

CCReverseTime::~CCReverseTime()
{
    if (m_pOther) m_pOther->release();
}

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* action)
{
    return ccCreateWith<CCReverseTime>([&](CCReverseTime* r) { return r->initWithAction(action); });
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* action)
{
    initWithDuration(action->getDuration());
    ccRetainAssign(m_pOther, action);
    return true;
}

CCObject* CCReverseTime::copyWithZone(CCZone* zone)
{
    CCReverseTime* copy = ccCopyTarget<CCReverseTime>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    // The inner action is copied as well, so that original and copy do not share one running
    // state; initWithAction retains the autoreleased copy.
    copy->initWithAction(ccAutoreleasedCopy(m_pOther));
    return copy;
}

void CCReverseTime::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_pOther->startWithTarget(target);
}

void CCReverseTime::stop()
{
    m_pOther->stop();
    CCActionInterval::stop();
}

void CCReverseTime::update(float t)
{
    // At t = 0.25 the inner action is placed at 0.75.
    if (m_pOther) m_pOther->update(1 - t);
}

CCFiniteTimeAction* CCReverseTime::reverse()
{
    return ccAutoreleasedCopy(m_pOther);
}
