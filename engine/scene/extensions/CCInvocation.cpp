/*
 * Binds a target, a member function and an event at construction, and makes the call when invoke
 * supplies the sender.
 */
#include "scene/extensions/CCInvocation.h"

CCInvocation::CCInvocation(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent)
    : m_action(action), m_target(target), m_controlEvent(controlEvent)
{
}

CCInvocation* CCInvocation::create(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent)
{
    auto* invocation = new CCInvocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

SEL_CCControlHandler CCInvocation::getAction()
{
    return m_action;
}

CCObject* CCInvocation::getTarget()
{
    return m_target;
}

CCControlEvent CCInvocation::getControlEvent()
{
    return m_controlEvent;
}

void CCInvocation::invoke(CCObject* sender)
{
    // The action receives the event stored at registration, since invoke is not told which event
    // occurred.
    if (m_target && m_action) (m_target->*m_action)(sender, m_controlEvent);
}
