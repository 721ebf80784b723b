/*
 * Pairs a touch registration with a set of claimed touches that it owns from construction to
 * destruction. The factory releases a handler whose initialisation fails and autoreleases one that
 * succeeds.
 */
#include "core/CCTargetedTouchHandler.h"

#include "core/CCSet.h"

// The claimed set exists from construction, so no initialisation path can leave it missing.
CCTargetedTouchHandler::CCTargetedTouchHandler() : m_pClaimedTouches(new CCSet()) {}

CCTargetedTouchHandler::~CCTargetedTouchHandler()
{
    // Gives back the construction reference; if it is the last, the set releases any touches still
    // claimed.
    m_pClaimedTouches->release();
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    if (!CCTouchHandler::initWithDelegate(delegate, priority)) return false;
    m_bSwallowsTouches = swallowsTouches;
    return true;
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* delegate, int priority,
                                                                    bool swallowsTouches)
{
    auto* handler = new CCTargetedTouchHandler();
    if (!handler->initWithDelegate(delegate, priority, swallowsTouches)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}
