/*
 * Accumulates frame time until the delay or interval is reached, then calls the target with the
 * elapsed seconds. Endless timers with no delay pending skip the counting; finite ones count their
 * calls and have the scheduler remove them.
 */
#include "core/CCTimer.h"

#include "core/CCScheduler.h"

namespace {
constexpr float kNotStarted = -1;
}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                             float delay)
{
    m_pTarget = target;
    m_pfnSelector = selector;
    m_fElapsed = kNotStarted;
    m_fInterval = seconds;
    m_fDelay = delay;
    m_bUseDelay = delay > 0;
    m_uRepeat = repeat;
    m_bRunForever = repeat == kCCRepeatForever;
    return true;
}

void CCTimer::fire()
{
    if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(m_fElapsed);
}

void CCTimer::update(float dt)
{
    if (m_fElapsed == kNotStarted) {
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return;
    }

    m_fElapsed += dt;
    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            fire();
            m_fElapsed = 0;
        }
        return;
    }

    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            // Fires before the subtraction because the callback receives m_fElapsed: with a delay
            // of 0.5 and 0.7 elapsed it gets 0.7, and 0.2 carries over.
            fire();
            // The excess over the delay carries into the first interval.
            m_fElapsed -= m_fDelay;
            m_uTimesExecuted += 1;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        fire();
        m_fElapsed = 0;
        m_uTimesExecuted += 1;
    }

    // With m_uRepeat 2, the third call makes the count 3, and 3 > 2 expires the timer.
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler)
        m_pScheduler->removeExpiredTimer(this);
}
