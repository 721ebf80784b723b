/*
 * Runs each touch phase as one pass: the targeted handlers are offered the touches one by one,
 * then the standard handlers get the touches that are left as a set. While m_bLocked is set,
 * registration calls only queue their work or set a flag, so both handler lists keep their order
 * and indexes during the pass. When the pass ends it applies queued removals, then queued
 * additions, then a pending removal of all delegates. init has to run before registering or
 * dispatching, because the lists are used without null checks.
 */
#include "core/CCTouchDispatcher.h"

#include "core/CCArray.h"
#include "core/CCSet.h"
#include "core/CCStandardTouchHandler.h"
#include "core/CCTargetedTouchHandler.h"
#include "core/CCTouch.h"
#include "core/CCTouchDelegate.h"
#include "core/ccCArray.h"

CCTouchDispatcher::~CCTouchDispatcher()
{
    // The arrays are still null when init never ran.
    if (m_pTargetedHandlers) m_pTargetedHandlers->release();
    if (m_pStandardHandlers) m_pStandardHandlers->release();
    if (m_pHandlersToAdd) m_pHandlersToAdd->release();
    ccCArrayFree(m_pHandlersToRemove);
}

bool CCTouchDispatcher::init()
{
    // A second init must not leak the first set of lists.
    if (m_pTargetedHandlers) return true;
    m_pTargetedHandlers = new CCArray();
    m_pTargetedHandlers->initWithCapacity(8);
    m_pStandardHandlers = new CCArray();
    m_pStandardHandlers->initWithCapacity(4);
    m_pHandlersToAdd = new CCArray();
    m_pHandlersToAdd->initWithCapacity(8);
    m_pHandlersToRemove = ccCArrayNew(8);
    m_bLocked = false;
    m_bToAdd = false;
    m_bToRemove = false;
    m_bToQuit = false;
    m_bDispatchEvents = true;
    return true;
}

// Matches by delegate pointer. forceAddHandler admits a delegate once per list, so in the two
// registered lists the first match is the only one.
CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* list, CCTouchDelegate* delegate) const
{
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* handler = static_cast<CCTouchHandler*>(list->objectAtIndex(i));
        if (handler->getDelegate() == delegate) return handler;
    }
    return nullptr;
}

// The queues are not consulted: a delegate waiting for removal still counts as registered, one
// waiting to be added does not.
bool CCTouchDispatcher::isRegistered(CCTouchDelegate* delegate) const
{
    return findHandler(m_pTargetedHandlers, delegate) || findHandler(m_pStandardHandlers, delegate);
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* handler, CCArray* list)
{
    unsigned int index = 0;
    // The scan goes on after the insert position is settled, since an older handler of the same
    // delegate may sit further back with another priority.
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* other = static_cast<CCTouchHandler*>(list->objectAtIndex(i));
        if (other->getDelegate() == handler->getDelegate()) return;
        // In a sorted list the number of lower priorities is the insert position: 5 added to 0, 5,
        // 9 gets index 1, ahead of the older 5.
        if (other->getPriority() < handler->getPriority()) ++index;
    }
    list->insertObject(handler, index);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* handler, CCArray* list)
{
    if (!handler) return;
    if (!m_bLocked) {
        forceAddHandler(handler, list);
        return;
    }
    // Removed and added again within one pass: the delegate keeps its existing registration.
    if (ccCArrayContainsValue(m_pHandlersToRemove, handler->getDelegate())) {
        ccCArrayRemoveValue(m_pHandlersToRemove, handler->getDelegate());
        return;
    }
    // Duplicates are not looked for here; forceAddHandler drops them when the pass ends.
    m_pHandlersToAdd->addObject(handler);
    m_bToAdd = true;
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    addHandler(CCTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches),
               m_pTargetedHandlers);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority)
{
    addHandler(CCStandardTouchHandler::handlerWithDelegate(delegate, priority), m_pStandardHandlers);
}

// Both lists are searched, because the same delegate can be registered as targeted and as
// standard.
void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* delegate)
{
    if (CCTouchHandler* handler = findHandler(m_pStandardHandlers, delegate)) {
        m_pStandardHandlers->removeObject(handler);
    }
    if (CCTouchHandler* handler = findHandler(m_pTargetedHandlers, delegate)) {
        m_pTargetedHandlers->removeObject(handler);
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate)
{
    if (!delegate) return;
    if (!m_bLocked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // An addition that is still waiting is withdrawn from the queue, so no removal is queued for
    // it.
    if (CCTouchHandler* handler = findHandler(m_pHandlersToAdd, delegate)) {
        m_pHandlersToAdd->removeObject(handler);
        return;
    }
    // Only a registered delegate is queued, and only once: a stale entry would swallow a later
    // add of the same delegate in this pass.
    if (!isRegistered(delegate) || ccCArrayContainsValue(m_pHandlersToRemove, delegate)) return;
    ccCArrayAppendValue(m_pHandlersToRemove, delegate);
    m_bToRemove = true;
}

void CCTouchDispatcher::reclaimTouch(CCTouchDelegate* delegate, CCTouch* touch)
{
    if (!delegate || !touch) return;
    CCTouchHandler* handler = findHandler(m_pTargetedHandlers, delegate);
    // Added during this pass: it joins the list once the pass is over.
    if (!handler) handler = findHandler(m_pHandlersToAdd, delegate);
    // The queue of additions holds both kinds of handler. The cast gives null for a standard one,
    // which has no claimed touches, and also when no handler was found.
    if (auto* targeted = dynamic_cast<CCTargetedTouchHandler*>(handler)) targeted->getClaimedTouches()->addObject(touch);
}

void CCTouchDispatcher::forceRemoveAllDelegates()
{
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

void CCTouchDispatcher::removeAllDelegates()
{
    if (m_bLocked) {
        // Emptying the lists now would break the loops of the running pass, which use counts taken
        // at its start.
        m_bToQuit = true;
    } else {
        forceRemoveAllDelegates();
    }
}

namespace {
// True when the handler took the touch in this phase: it claimed it now or holds it.
bool offerTouch(CCTargetedTouchHandler* handler, CCTouch* touch, CCEvent* event, unsigned int phase)
{
    CCTouchDelegate* delegate = handler->getDelegate();
    CCSet* claimed = handler->getClaimedTouches();
    if (phase == CCTOUCHBEGAN) {
        // The answer to the began callback decides who gets the later phases: only a touch entered
        // in the claimed set here, or through reclaimTouch, passes the check below.
        if (!delegate->ccTouchBegan(touch, event)) return false;
        claimed->addObject(touch);
        return true;
    }
    if (!claimed->containsObject(touch)) return false;
    switch (phase) {
        case CCTOUCHMOVED:
            delegate->ccTouchMoved(touch, event);
            break;
        case CCTOUCHENDED:
            delegate->ccTouchEnded(touch, event);
            // The claim lasts until after the callback and then ends with the touch; left in
            // place, it would let later phases of the same touch object through.
            claimed->removeObject(touch);
            break;
        case CCTOUCHCANCELLED:
            delegate->ccTouchCancelled(touch, event);
            claimed->removeObject(touch);
            break;
        default:
            break;
    }
    // A held touch counts as taken in later phases too, so a swallowing handler goes on hiding it
    // when it moves, ends or is cancelled.
    return true;
}

void deliverTouches(CCTouchDelegate* delegate, CCSet* touches, CCEvent* event, unsigned int phase)
{
    switch (phase) {
        case CCTOUCHBEGAN:
            delegate->ccTouchesBegan(touches, event);
            break;
        case CCTOUCHMOVED:
            delegate->ccTouchesMoved(touches, event);
            break;
        case CCTOUCHENDED:
            delegate->ccTouchesEnded(touches, event);
            break;
        case CCTOUCHCANCELLED:
            delegate->ccTouchesCancelled(touches, event);
            break;
        default:
            break;
    }
}
}  // namespace

void CCTouchDispatcher::touches(CCSet* touches, CCEvent* event, unsigned int phase)
{
    m_bLocked = true;

    // The counts stay valid for the whole pass, as registration calls do not touch the lists while
    // it is locked. A delegate removed during the pass can therefore still be called until the
    // pass ends, and its handler keeps it alive that long.
    const unsigned int targetedCount = m_pTargetedHandlers->count();
    const unsigned int standardCount = m_pStandardHandlers->count();
    // Only with both kinds do swallowed touches have to be taken out of the standard set.
    const bool needsCopy = targetedCount > 0 && standardCount > 0;
    // Swallowed touches are taken out of a copy because the loop below is iterating over the
    // original set.
    CCSet* remaining = needsCopy ? touches->mutableCopy() : touches;

    if (targetedCount > 0) {
        for (auto it = touches->begin(); it != touches->end(); ++it) {
            auto* touch = static_cast<CCTouch*>(*it);
            for (unsigned int i = 0; i < targetedCount; ++i) {
                auto* handler = static_cast<CCTargetedTouchHandler*>(m_pTargetedHandlers->objectAtIndex(i));
                // A touch that is claimed but not swallowed is still offered to the next handler,
                // so several delegates can hold the same touch.
                if (!offerTouch(handler, touch, event, phase)) continue;
                if (handler->isSwallowsTouches()) {
                    if (needsCopy) remaining->removeObject(touch);
                    break;
                }
            }
        }
    }

    // When every touch was swallowed, the standard delegates are not called with an empty set. If
    // one of three was swallowed, they get the other two.
    if (standardCount > 0 && remaining->count() > 0) {
        for (unsigned int i = 0; i < standardCount; ++i) {
            auto* handler = static_cast<CCTouchHandler*>(m_pStandardHandlers->objectAtIndex(i));
            deliverTouches(handler->getDelegate(), remaining, event, phase);
        }
    }

    if (needsCopy) remaining->release();
    m_bLocked = false;

    if (m_bToRemove) {
        m_bToRemove = false;
        // The queue may be empty although the flag was set, when a removed delegate was added
        // again in the same pass.
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i) {
            forceRemoveDelegate(static_cast<CCTouchDelegate*>(m_pHandlersToRemove->arr[i]));
        }
        ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }

    if (m_bToAdd) {
        m_bToAdd = false;
        for (unsigned int i = 0; i < m_pHandlersToAdd->count(); ++i) {
            auto* handler = static_cast<CCTouchHandler*>(m_pHandlersToAdd->objectAtIndex(i));
            // Both kinds wait in one queue, so the handler's type decides which list it joins.
            if (dynamic_cast<CCTargetedTouchHandler*>(handler)) {
                forceAddHandler(handler, m_pTargetedHandlers);
            } else {
                forceAddHandler(handler, m_pStandardHandlers);
            }
        }
        m_pHandlersToAdd->removeAllObjects();
    }

    // Coming last, this also clears the handlers that were added just above.
    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* event)
{
    // The parameter hides the method of the same name, so the call needs this.
    if (m_bDispatchEvents) this->touches(touches, event, CCTOUCHBEGAN);
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* event)
{
    if (m_bDispatchEvents) this->touches(touches, event, CCTOUCHMOVED);
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* event)
{
    if (m_bDispatchEvents) this->touches(touches, event, CCTOUCHENDED);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* event)
{
    if (m_bDispatchEvents) this->touches(touches, event, CCTOUCHCANCELLED);
}
