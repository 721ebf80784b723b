#include "framework/ui/MIActionLabelTimerTo.h"

#include <cmath>

#include "framework/MIUtils.h"
#include "framework/ui/MIActionLabelTimerDelegate.h"
#include "scene/CCNode.h"

namespace {

// Truncated toward zero; values beyond the 64-bit range (huge numbers, a wall clock far off)
// stop at its ends instead of overflowing the conversion.
int64_t truncated(float value)
{
    constexpr float kLimit = 9.2233720368547758e18f;  // 2^63
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return INT64_MAX;
    if (value <= -kLimit) return INT64_MIN;
    return static_cast<int64_t>(value);
}

}  // namespace

MIActionLabelTimerTo* MIActionLabelTimerTo::create(float duration, int64_t target)
{
    auto* action = new MIActionLabelTimerTo();
    if (action->initWithDuration(duration)) action->m_targetValue = target;
    action->m_startTime = currentTimeMillis();
    action->autorelease();
    return action;
}

void MIActionLabelTimerTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_label = dynamic_cast<MIActionLabelTimerDelegate*>(target);
    m_startValue = m_label->getNumber();
}

void MIActionLabelTimerTo::update(float t)
{
    // The engine's own progress ending ends the action on this step too.
    const bool framesDone = t >= 1;
    if (m_label->isTimeFormat()) {
        t = static_cast<float>(static_cast<double>(currentTimeMillis() - m_startTime) / m_fDuration / 1000.0);
    }
    const bool done = framesDone || t >= 1;

    // Single precision would end a large count near its target rather than on it.
    const int64_t value =
        done ? m_targetValue
             : truncated(static_cast<float>(m_startValue) +
                         (static_cast<float>(m_targetValue) - static_cast<float>(m_startValue)) * t);
    m_label->setNumber(value);

    if (t >= 1) m_fElapsed = t * m_fDuration;
}
