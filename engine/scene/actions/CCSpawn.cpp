/*
 * Drives two retained actions with the same time value. This works because initialisation evens
 * out their durations by putting a delay behind the shorter one, so one fraction means the same
 * moment for both. Starts, updates and stops go to both parts, the first one ahead of the second.
 */
#include "scene/actions/CCSpawn.h"

#include <algorithm>

#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/ccActionFolding.h"
#include "scene/ccObjectHelpers.h"

CCSpawn::~CCSpawn()
{
    if (m_pOne) m_pOne->release();
    if (m_pTwo) m_pTwo->release();
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    CCSpawn* spawn = createWithVariableList(first, args);
    va_end(args);
    return spawn;
}

CCSpawn* CCSpawn::createWithVariableList(CCFiniteTimeAction* first, va_list args)
{
    return ccFoldActions<CCSpawn>(first, args);
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    return ccCreateWith<CCSpawn>([&](CCSpawn* s) { return s->initWithTwoActions(one, two); });
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    initWithDuration(std::max(d1, d2));
    if (d1 > d2) {
        // Durations of 3 and 1 give the second action a delay of 2. Without it the shorter action
        // would be stretched to 3, since both receive the same t.
        two = CCSequence::createWithTwoActions(two, CCDelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = CCSequence::createWithTwoActions(one, CCDelayTime::create(d2 - d1));
    }
    // The sequence made above is autoreleased, so it is this retain that keeps it; the sequence in
    // turn holds the original action.
    ccRetainAssign(m_pOne, one);
    ccRetainAssign(m_pTwo, two);
    return true;
}

CCObject* CCSpawn::copyWithZone(CCZone* zone)
{
    CCSpawn* copy = ccCopyTarget<CCSpawn>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    // The parts held here already include the delay, so apart from rounding their durations match
    // and no further delay is needed.
    copy->initWithTwoActions(ccAutoreleasedCopy(m_pOne), ccAutoreleasedCopy(m_pTwo));
    return copy;
}

void CCSpawn::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_pOne->startWithTarget(target);
    m_pTwo->startWithTarget(target);
}

void CCSpawn::stop()
{
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float t)
{
    if (m_pOne) m_pOne->update(t);
    if (m_pTwo) m_pTwo->update(t);
}

CCFiniteTimeAction* CCSpawn::reverse()
{
    // A padded part is a sequence, and its reverse puts the delay first. The two actions, which
    // started together, therefore end together when reversed.
    CCFiniteTimeAction* one = m_pOne->reverse();
    CCFiniteTimeAction* two = m_pTwo->reverse();
    if (!one || !two) return nullptr;
    return createWithTwoActions(one, two);
}
