/*
 * Constructs a handler, then runs the base initialisation on it. A failure releases the new object
 * at once; a success leaves its reference to the autorelease pool.
 */
#include "core/CCStandardTouchHandler.h"

bool CCStandardTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority)
{
    return CCTouchHandler::initWithDelegate(delegate, priority);
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* delegate, int priority)
{
    auto* handler = new CCStandardTouchHandler();
    if (!handler->initWithDelegate(delegate, priority)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}
