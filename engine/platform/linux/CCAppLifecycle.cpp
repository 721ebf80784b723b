/*
 * Turns window events into life-cycle callbacks and notifications. attach subscribes handleEvent
 * to a pump; handleEvent compares an event with the state flags to find which changes are due, and
 * tell carries out one change at a time: flag first, then listeners, then the notification.
 */
#include "platform/linux/CCAppLifecycle.h"

#include <algorithm>

#include "platform/linux/CCEventPump.h"
#include "platform/linux/CCPlatformNotificationCenter.h"

CCAppLifecycle::~CCAppLifecycle()
{
    detach();
}

CCAppLifecycle* CCAppLifecycle::sharedLifecycle()
{
    // Never destroyed: the shared services refer to one another and may be reached during exit.
    static CCAppLifecycle* const lifecycle = new CCAppLifecycle;
    return lifecycle;
}

void CCAppLifecycle::addListener(CCAppLifecycleListener* listener)
{
    // Null and duplicates stop here, so tell can call entries without a null check.
    if (listener == nullptr || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return;
    listeners_.push_back(listener);
}

void CCAppLifecycle::removeListener(CCAppLifecycleListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void CCAppLifecycle::attach(CCEventPump* pump)
{
    // Attaching again, even to the same pump, leaves a single subscription. A null pump just
    // detaches and keeps the state flags.
    detach();
    if (pump == nullptr) return;
    // A new window starts a new life: active, in the foreground, not ending.
    active_ = true;
    background_ = false;
    terminated_ = false;
    pump_ = pump;
    // The callback holds this object's address, so the subscription must not outlive it; the
    // destructor detaches for that reason.
    listenerId_ = pump->addListener([this](const CCPlatformEvent& event) { handleEvent(event); });
}

void CCAppLifecycle::detach()
{
    if (pump_ != nullptr) pump_->removeListener(listenerId_);
    pump_ = nullptr;
    listenerId_ = 0;
}

void CCAppLifecycle::handleEvent(const CCPlatformEvent& event)
{
    // After Quit, later events tell nothing until attach clears the flag.
    if (terminated_) return;
    switch (event.type) {
        case CCPlatformEventType::WindowFocusLost:
            if (active_) tell(Change::ResignActive);
            break;
        case CCPlatformEventType::WindowFocusGained:
            // Some window managers give focus before they report the restore.
            if (background_) tell(Change::EnterForeground);
            if (!active_) tell(Change::BecomeActive);
            break;
        case CCPlatformEventType::WindowMinimized:
            // Minimising an active window tells ResignActive, then EnterBackground. If
            // WindowFocusLost came first, active_ is already false and only EnterBackground is
            // told.
            if (active_) tell(Change::ResignActive);
            if (!background_) tell(Change::EnterBackground);
            break;
        case CCPlatformEventType::WindowRestored:
            // Also sent when a maximised window is restored: only a return from the background
            // is a foreground change.
            if (background_) tell(Change::EnterForeground);
            // Restored without focus, the application is in the foreground but inactive; a later
            // WindowFocusGained then tells BecomeActive alone.
            if (event.focused && !active_) tell(Change::BecomeActive);
            break;
        case CCPlatformEventType::Quit:
            if (active_) tell(Change::ResignActive);
            tell(Change::Terminate);
            break;
        default:
            break;
    }
}

void CCAppLifecycle::tell(Change change)
{
    // Stays null for the background and foreground changes, which reach listeners only.
    const char* notification = nullptr;
    switch (change) {
        case Change::ResignActive:
            // Flags change before the listeners are called, so isActive() inside a callback
            // already gives the new state.
            active_ = false;
            notification = kCCApplicationWillResignActiveNotification;
            break;
        case Change::BecomeActive:
            active_ = true;
            notification = kCCApplicationDidBecomeActiveNotification;
            break;
        case Change::EnterBackground:
            background_ = true;
            break;
        case Change::EnterForeground:
            background_ = false;
            break;
        case Change::Terminate:
            terminated_ = true;
            notification = kCCApplicationWillTerminateNotification;
            break;
    }
    // A listener may remove itself (or another) while being told.
    const std::vector<CCAppLifecycleListener*> snapshot = listeners_;
    for (CCAppLifecycleListener* listener : snapshot) {
        // The live list decides: a listener removed earlier in this round may already be deleted,
        // so its pointer must not be used. One added during the round is not in the snapshot and
        // first hears the next change.
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
        switch (change) {
            case Change::ResignActive:
                listener->applicationWillResignActive();
                break;
            case Change::BecomeActive:
                listener->applicationDidBecomeActive();
                break;
            case Change::EnterBackground:
                listener->applicationDidEnterBackground();
                break;
            case Change::EnterForeground:
                listener->applicationWillEnterForeground();
                break;
            case Change::Terminate:
                listener->applicationWillTerminate();
                break;
        }
    }
    if (notification != nullptr)
        CCPlatformNotificationCenter::defaultCenter()->postNotification(notification);
}
