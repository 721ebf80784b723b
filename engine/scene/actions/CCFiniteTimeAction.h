#pragma once

#include "scene/actions/CCAction.h"

// An action with a duration and a reverse.
class CCFiniteTimeAction : public CCAction
{
public:
    CCFiniteTimeAction() = default;

    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

    // A new autoreleased action that plays this one backwards, or null when there is none.
    virtual CCFiniteTimeAction* reverse();

protected:
    // Seconds.
    float m_fDuration = 0;
};
