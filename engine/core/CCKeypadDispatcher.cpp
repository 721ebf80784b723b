/*
 * Wraps each added delegate in a handler object and keeps the handlers in an array, whose
 * references keep them alive. Removal searches that array for the first handler with the same
 * delegate pointer.
 */
#include "core/CCKeypadDispatcher.h"

#include "core/CCArray.h"
#include "core/CCKeypadHandler.h"

CCKeypadDispatcher::CCKeypadDispatcher() : m_pDelegates(new CCArray()) {}

CCKeypadDispatcher::~CCKeypadDispatcher()
{
    m_pDelegates->release();
}

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate)
{
    if (delegate) forceAddDelegate(delegate);
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate)
{
    if (delegate) forceRemoveDelegate(delegate);
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* delegate)
{
    if (CCKeypadHandler* handler = CCKeypadHandler::handlerWithDelegate(delegate)) {
        // The handler comes autoreleased, so the array's reference is what keeps it after the pool
        // drains.
        m_pDelegates->addObject(handler);
    }
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* delegate)
{
    for (unsigned int i = 0; i < m_pDelegates->count(); ++i) {
        auto* handler = static_cast<CCKeypadHandler*>(m_pDelegates->objectAtIndex(i));
        if (handler->getDelegate() == delegate) {
            // Returning at once limits a call to one registration: a delegate added twice needs
            // two removals.
            m_pDelegates->removeObjectAtIndex(i);
            return;
        }
    }
}
