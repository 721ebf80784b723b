#include "scene/actions/CCRepeat.h"

#include <cmath>

#include "scene/actions/CCActionInstant.h"
#include "scene/ccObjectHelpers.h"

CCRepeat::~CCRepeat()
{
    if (m_pInnerAction) m_pInnerAction->release();
}

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times)
{
    return ccCreateWith<CCRepeat>([&](CCRepeat* r) { return r->initWithAction(action, times); });
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times)
{
    initWithDuration(action->getDuration() * static_cast<float>(times));
    m_uTimes = times;
    ccRetainAssign(m_pInnerAction, action);
    m_bActionInstant = dynamic_cast<CCActionInstant*>(action) != nullptr;
    // A count of 0 stays 0: wrapping round would spin through four billion repetitions.
    if (m_bActionInstant && m_uTimes > 0) m_uTimes -= 1;
    m_uTotal = 0;
    return true;
}

unsigned int CCRepeat::creationTimes() const
{
    return m_bActionInstant ? m_uTimes + 1 : m_uTimes;
}

CCObject* CCRepeat::copyWithZone(CCZone* zone)
{
    CCRepeat* copy = ccCopyTarget<CCRepeat>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithAction(ccAutoreleasedCopy(m_pInnerAction), creationTimes());
    return copy;
}

void CCRepeat::startWithTarget(CCNode* target)
{
    m_uTotal = 0;
    m_fNextDt = m_pInnerAction->getDuration() / m_fDuration;
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCRepeat::stop()
{
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

void CCRepeat::update(float t)
{
    const float slice = m_pInnerAction->getDuration() / m_fDuration;
    // The end of the last repetition is taken from t = 1, not from the summed slices, which can
    // round to just above 1 and would leave the repeat unfinished for ever.
    if (t < m_fNextDt && t < 1) {
        m_pInnerAction->update(fmodf(t * static_cast<float>(m_uTimes), 1.0f));
        return;
    }

    while (t > m_fNextDt && m_uTotal < m_uTimes) {
        m_pInnerAction->update(1);
        ++m_uTotal;
        m_pInnerAction->stop();
        m_pInnerAction->startWithTarget(m_pTarget);
        m_fNextDt += slice;
    }
    if (t >= 1 && m_uTotal < m_uTimes) ++m_uTotal;

    // An instant action is neither reset nor updated past its repetitions.
    if (m_bActionInstant) return;
    if (m_uTotal == m_uTimes) {
        m_pInnerAction->update(1);
        m_pInnerAction->stop();
    } else {
        // The time into the current repetition, normalised to the inner action's own [0, 1] as the
        // in-between updates above are. An inner action without duration takes the raw offset.
        const float into = t - (m_fNextDt - slice);
        m_pInnerAction->update(slice > 0 ? into / slice : into);
    }
}

bool CCRepeat::isDone()
{
    return m_uTotal == m_uTimes;
}

CCFiniteTimeAction* CCRepeat::reverse()
{
    CCFiniteTimeAction* reversed = m_pInnerAction->reverse();
    return reversed ? create(reversed, creationTimes()) : nullptr;
}
