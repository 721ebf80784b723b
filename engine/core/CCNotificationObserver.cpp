/*
 * Holds the parts of one observation and hands them back as given, except for the name, which is
 * copied.
 */
#include "core/CCNotificationObserver.h"

CCNotificationObserver::CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                               CCObject* object)
    : m_target(target), m_selector(selector), m_name(name ? name : ""), m_object(object)
{
}

CCObject* CCNotificationObserver::getTarget() const
{
    return m_target;
}

SEL_CallFuncO CCNotificationObserver::getSelector() const
{
    return m_selector;
}

const char* CCNotificationObserver::getName() const
{
    // Points into the observer's own string, so the result must not be used after the observer is
    // gone.
    return m_name.c_str();
}

CCObject* CCNotificationObserver::getObject() const
{
    return m_object;
}

int CCNotificationObserver::getHandler() const
{
    return m_nHandler;
}

void CCNotificationObserver::setHandler(int handler)
{
    m_nHandler = handler;
}
