/*
 * Builds the handler in two steps, so that a null delegate yields null instead of a handler
 * without a receiver.
 */
#include "core/CCKeypadHandler.h"

#include "core/CCKeypadDelegate.h"

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) return false;
    m_delegateReference.hold(delegate);
    m_pDelegate = delegate;
    return true;
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* delegate)
{
    auto* handler = new CCKeypadHandler();
    if (!handler->initWithDelegate(delegate)) {
        // Drops the creator's only reference, which destroys the unused handler.
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}
