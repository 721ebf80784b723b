/*
 * Runs an inner interval action on the wrapper's clock: stepping the wrapper leads to its update,
 * which passes the time to the inner action. The inner action has to be set before a start, stop,
 * update or reverse, as these use it unchecked.
 */
#include "scene/actions/CCActionEase.h"

#include "scene/ccObjectHelpers.h"

CCActionEase::~CCActionEase()
{
    if (m_pInner) m_pInner->release();
}

CCActionEase* CCActionEase::create(CCActionInterval* action)
{
    return ccCreateWith<CCActionEase>([&](CCActionEase* e) { return e->initWithAction(action); });
}

bool CCActionEase::initWithAction(CCActionInterval* action)
{
    initWithDuration(action->getDuration());
    ccRetainAssign(m_pInner, action);
    return true;
}

CCObject* CCActionEase::copyWithZone(CCZone* zone)
{
    CCActionEase* copy = ccCopyTarget<CCActionEase>(zone);
    // Handing the new object down in a zone makes the base class fill it in instead of allocating
    // another.
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithAction(ccAutoreleasedCopy(m_pInner));
    return copy;
}

void CCActionEase::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void CCActionEase::stop()
{
    m_pInner->stop();
    CCActionInterval::stop();
}

void CCActionEase::update(float t)
{
    m_pInner->update(t);
}

CCActionInterval* CCActionEase::reversedInner()
{
    return dynamic_cast<CCActionInterval*>(m_pInner->reverse());
}

CCFiniteTimeAction* CCActionEase::reverse()
{
    CCActionInterval* reversed = reversedInner();
    // This is the static create of this class, so the result is a plain CCActionEase even when
    // called on a subclass.
    return reversed ? create(reversed) : nullptr;
}

CCActionInterval* CCActionEase::getInnerAction()
{
    return m_pInner;
}
