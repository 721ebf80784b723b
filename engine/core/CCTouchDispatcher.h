#pragma once

#include "core/CCObject.h"
#include "core/EGLTouchDelegate.h"

class CCArray;
class CCTouch;
class CCTouchDelegate;
class CCTouchHandler;
struct ccCArray;

// Touch phases, the last argument of CCTouchDispatcher::touches.
enum
{
    CCTOUCHBEGAN = 0,
    CCTOUCHMOVED = 1,
    CCTOUCHENDED = 2,
    CCTOUCHCANCELLED = 3,
};

// Distributes each phase's touches to the registered delegates in ascending priority; among equal
// priorities the delegate registered last is asked first. Registration changes made while a
// dispatch pass runs take effect after the pass.
class CCTouchDispatcher : public CCObject, public EGLTouchDelegate
{
public:
    CCTouchDispatcher() = default;
    ~CCTouchDispatcher() override;

    bool init();

    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool dispatchEvents) { m_bDispatchEvents = dispatchEvents; }

    // A delegate asked about each touch in its began phase; when it claims the touch it gets the
    // touch's later phases, and a swallowing one hides the touch from every receiver after it.
    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    // A delegate that gets the set of touches no swallowing targeted delegate took.
    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();
    // Hands a targeted delegate that was removed and added again a touch it had claimed before and
    // that is still down, so that its later phases reach the delegate as before.
    void reclaimTouch(CCTouchDelegate* delegate, CCTouch* touch);

    // One dispatch pass; phase is one of CCTOUCHBEGAN to CCTOUCHCANCELLED.
    void touches(CCSet* touches, CCEvent* event, unsigned int phase);

    // Each runs a pass for its phase while dispatching is on, and does nothing otherwise.
    void touchesBegan(CCSet* touches, CCEvent* event) override;
    void touchesMoved(CCSet* touches, CCEvent* event) override;
    void touchesEnded(CCSet* touches, CCEvent* event) override;
    void touchesCancelled(CCSet* touches, CCEvent* event) override;

protected:
    // Inserts before the first handler of greater or equal priority; a second handler of the
    // same delegate in the list is dropped.
    void forceAddHandler(CCTouchHandler* handler, CCArray* list);
    void forceRemoveDelegate(CCTouchDelegate* delegate);
    void forceRemoveAllDelegates();
    CCTouchHandler* findHandler(CCArray* list, CCTouchDelegate* delegate) const;
    bool isRegistered(CCTouchDelegate* delegate) const;
    void addHandler(CCTouchHandler* handler, CCArray* list);

    CCArray* m_pTargetedHandlers = nullptr;
    CCArray* m_pStandardHandlers = nullptr;
    bool m_bLocked = false;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    CCArray* m_pHandlersToAdd = nullptr;
    ccCArray* m_pHandlersToRemove = nullptr;
    bool m_bToQuit = false;
    bool m_bDispatchEvents = true;
};
