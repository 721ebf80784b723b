/*
 * Fills in a registration record; a null delegate is refused before any field changes.
 */
#include "core/CCTouchHandler.h"

#include "core/CCTouchDelegate.h"

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority)
{
    if (!delegate) return false;
    m_delegateReference.hold(delegate);
    m_pDelegate = delegate;
    m_nPriority = priority;
    return true;
}
