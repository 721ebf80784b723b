#pragma once

#include <vector>

class CCEventPump;
struct CCPlatformEvent;

// Names posted on the platform notification centre as the application's state changes.
constexpr const char* kCCApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
constexpr const char* kCCApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
constexpr const char* kCCApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

class CCAppLifecycleListener
{
public:
    virtual ~CCAppLifecycleListener() = default;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
};

// Maps window events to the application's life cycle: focus lost and gained are resign and
// become active, minimised and restored are background and foreground, quit is terminate. It
// keeps the state, so every change is told once and in the usual order: resign before
// background, foreground before becoming active. Main thread only.
class CCAppLifecycle
{
public:
    CCAppLifecycle() = default;
    ~CCAppLifecycle();
    CCAppLifecycle(const CCAppLifecycle&) = delete;
    CCAppLifecycle& operator=(const CCAppLifecycle&) = delete;

    // The dispatcher of the application, created on first use.
    static CCAppLifecycle* sharedLifecycle();

    // Listeners are not owned and are told in the order they were added; adding one twice
    // does nothing.
    void addListener(CCAppLifecycleListener* listener);
    void removeListener(CCAppLifecycleListener* listener);

    // Takes window events from the pump until detached (or until either goes away: detach
    // before destroying the pump). Attaching starts the state afresh, as for a new window.
    void attach(CCEventPump* pump);
    void detach();

    void handleEvent(const CCPlatformEvent& event);

    bool isActive() const { return active_; }
    bool isInBackground() const { return background_; }

private:
    enum class Change
    {
        ResignActive,
        BecomeActive,
        EnterBackground,
        EnterForeground,
        Terminate,
    };
    void tell(Change change);

    std::vector<CCAppLifecycleListener*> listeners_;
    CCEventPump* pump_ = nullptr;
    int listenerId_ = 0;
    bool active_ = true;
    bool background_ = false;
    bool terminated_ = false;
};
