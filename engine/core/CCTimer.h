#pragma once

#include <climits>

#include "core/CCObject.h"

class CCScheduler;

// A scheduled callback: a member function of the target taking the elapsed seconds.
typedef void (CCObject::*SEL_SCHEDULE)(float);
#define schedule_selector(_SELECTOR) static_cast<SEL_SCHEDULE>(&_SELECTOR)

// Repeat count of a timer that never expires.
constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;

// Calls a member function of its target every interval seconds, optionally after a delay.
// A timer with repeat r fires r + 1 times; one created with kCCRepeatForever never expires.
class CCTimer : public CCObject
{
public:
    CCTimer() = default;

    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                        float delay);

    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }

    // The first call only starts the timer; its dt is not counted.
    void update(float dt) override;

private:
    void fire();

    friend class CCScheduler;

    // Not retained: the scheduler's entry holds the target.
    CCObject* m_pTarget = nullptr;
    // -1 until the first tick.
    float m_fElapsed = -1;
    bool m_bRunForever = false;
    // Set while a positive delay is still to be waited for.
    bool m_bUseDelay = false;
    unsigned int m_uTimesExecuted = 0;
    unsigned int m_uRepeat = 0;
    float m_fDelay = 0;
    float m_fInterval = 0;
    SEL_SCHEDULE m_pfnSelector = nullptr;
    // The scheduler that holds this timer; it removes the timer once it has expired.
    CCScheduler* m_pScheduler = nullptr;
};
