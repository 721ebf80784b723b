#pragma once

#include "core/CCObject.h"

// One event bit of a control, or a mask of several.
typedef unsigned int CCControlEvent;

// A control's callback: a member function of the target taking the sender and the event.
typedef void (CCObject::*SEL_CCControlHandler)(CCObject* sender, CCControlEvent event);
#define cccontrol_selector(_SELECTOR) static_cast<SEL_CCControlHandler>(&_SELECTOR)

// A target and action registered for one control event. The target is not retained.
class CCInvocation : public CCObject
{
public:
    CCInvocation(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent);

    static CCInvocation* create(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent);

    virtual SEL_CCControlHandler getAction();
    virtual CCObject* getTarget();
    virtual CCControlEvent getControlEvent();

    // Calls the action with the sender and the event; nothing without a target or an action.
    void invoke(CCObject* sender);

private:
    SEL_CCControlHandler m_action;
    CCObject* m_target;
    CCControlEvent m_controlEvent;
};
