/*
 * Drives the application lifecycle with window events and checks which changes listeners, state
 * queries and notifications report. A recorder turns each callback into a word, so a whole
 * sequence can be compared as a list. Events enter either directly through handleEvent or through
 * a pump the lifecycle is attached to. The lifecycle starts out active and in the foreground, and
 * repeated events must not repeat a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/CCAppLifecycle.h"
#include "platform/linux/CCEventPump.h"
#include "platform/linux/CCPlatformNotificationCenter.h"

namespace {

using T = CCPlatformEventType;

// Logs one word per callback in the order of the calls, so a missing, doubled or misplaced change
// shows up in the comparison.
class Recorder : public CCAppLifecycleListener
{
public:
    void applicationWillResignActive() override { log.push_back("resign"); }
    void applicationDidBecomeActive() override { log.push_back("active"); }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
    void applicationWillTerminate() override { log.push_back("terminate"); }

    std::vector<std::string> log;
};

// The focused flag matters for a restore: with it the window becomes active at once, without it
// only a later focus event does that.
CCPlatformEvent event(T type, bool focused = false)
{
    CCPlatformEvent e;
    e.type = type;
    e.focused = focused;
    return e;
}

TEST(CCAppLifecycleTest, WindowEventsMapToEachChangeOnceAndInOrder)
{
    struct Case
    {
        const char* what;
        std::vector<CCPlatformEvent> events;
        std::vector<std::string> expected;
    };
    // Steps that the window system skips are filled in: minimising an active window reports
    // "resign" before "background", and quitting an active one reports "resign" before
    // "terminate". After a quit, neither a focus event nor a second quit adds anything.
    const Case cases[] = {
        {"focus lost and back",
         {event(T::WindowFocusLost), event(T::WindowFocusGained)},
         {"resign", "active"}},
        {"repeated focus events",
         {event(T::WindowFocusLost), event(T::WindowFocusLost), event(T::WindowFocusGained),
          event(T::WindowFocusGained)},
         {"resign", "active"}},
        {"minimise straight from active, then restore and focus",
         {event(T::WindowMinimized), event(T::WindowRestored), event(T::WindowFocusGained)},
         {"resign", "background", "foreground", "active"}},
        {"the usual minimise",
         {event(T::WindowFocusLost), event(T::WindowMinimized), event(T::WindowMinimized)},
         {"resign", "background"}},
        {"restored with focus",
         {event(T::WindowMinimized), event(T::WindowRestored, true)},
         {"resign", "background", "foreground", "active"}},
        {"focus arrives before the restore",
         {event(T::WindowMinimized), event(T::WindowFocusGained), event(T::WindowRestored, true)},
         {"resign", "background", "foreground", "active"}},
        {"restoring a maximised window is no foreground change", {event(T::WindowRestored, true)}, {}},
        {"other events change nothing",
         {event(T::TouchBegan), event(T::WindowSizeChanged), event(T::KeyReturn)},
         {}},
        {"quit while active",
         {event(T::Quit), event(T::WindowFocusGained), event(T::Quit)},
         {"resign", "terminate"}},
        {"quit while in the background",
         {event(T::WindowMinimized), event(T::Quit)},
         {"resign", "background", "terminate"}},
    };
    for (const Case& c : cases) {
        // State carries over from event to event, so each case gets a new lifecycle that starts
        // active.
        CCAppLifecycle lifecycle;
        Recorder recorder;
        lifecycle.addListener(&recorder);
        for (const CCPlatformEvent& e : c.events) lifecycle.handleEvent(e);
        EXPECT_EQ(recorder.log, c.expected) << c.what;
    }
}

TEST(CCAppLifecycleTest, StateFollowsTheChanges)
{
    CCAppLifecycle lifecycle;
    EXPECT_TRUE(lifecycle.isActive());
    EXPECT_FALSE(lifecycle.isInBackground());
    lifecycle.handleEvent(event(T::WindowMinimized));
    EXPECT_FALSE(lifecycle.isActive());
    EXPECT_TRUE(lifecycle.isInBackground());
    // Restored without focus is the state in between: the application has left the background but
    // is not yet active.
    lifecycle.handleEvent(event(T::WindowRestored));
    EXPECT_FALSE(lifecycle.isActive());
    EXPECT_FALSE(lifecycle.isInBackground());
}

TEST(CCAppLifecycleTest, PostsTheApplicationNotifications)
{
    std::vector<std::string> posted;
    auto* center = CCPlatformNotificationCenter::defaultCenter();
    for (const char* name :
         {kCCApplicationWillResignActiveNotification, kCCApplicationDidBecomeActiveNotification,
          kCCApplicationWillTerminateNotification}) {
        // The address of the list serves as the observer's identity, so the single removeObserver
        // call below covers all three names.
        center->addObserver(&posted, name,
                            [&](const CCPlatformNotification& n) { posted.push_back(n.name); });
    }
    CCAppLifecycle lifecycle;
    // Minimising posts the first resign and the focused restore posts the activation. Quitting
    // then posts another resign, because the application is active again, followed by the
    // termination.
    lifecycle.handleEvent(event(T::WindowMinimized));
    lifecycle.handleEvent(event(T::WindowRestored, true));
    lifecycle.handleEvent(event(T::Quit));
    // The center is shared and the callbacks refer to a local list, so they must be gone before
    // the test returns.
    center->removeObserver(&posted);
    EXPECT_EQ(posted,
              (std::vector<std::string>{
                  "UIApplicationWillResignActiveNotification", "UIApplicationDidBecomeActiveNotification",
                  "UIApplicationWillResignActiveNotification", "UIApplicationWillTerminateNotification"}));
}

TEST(CCAppLifecycleTest, ListenersAreToldInOrderAndMayLeaveWhileBeingTold)
{
    // Records the call, then removes both itself and the listener after it while the lifecycle is
    // still going through its listeners.
    struct Leaver : Recorder
    {
        CCAppLifecycle* lifecycle = nullptr;
        CCAppLifecycleListener* other = nullptr;
        void applicationWillResignActive() override
        {
            Recorder::applicationWillResignActive();
            lifecycle->removeListener(this);
            lifecycle->removeListener(other);
        }
    };
    CCAppLifecycle lifecycle;
    Leaver first;
    Recorder second;
    first.lifecycle = &lifecycle;
    first.other = &second;
    lifecycle.addListener(&first);
    lifecycle.addListener(&first);  // once only
    lifecycle.addListener(&second);
    // The second listener is removed before its turn comes and must not hear even of the change in
    // progress. The focus gain then shows that one removal was enough for a listener added twice.
    lifecycle.handleEvent(event(T::WindowFocusLost));
    lifecycle.handleEvent(event(T::WindowFocusGained));
    EXPECT_EQ(first.log, (std::vector<std::string>{"resign"}));
    EXPECT_TRUE(second.log.empty());
}

TEST(CCAppLifecycleTest, TakesEventsFromAnAttachedPump)
{
    CCEventPump pump;
    CCAppLifecycle lifecycle;
    Recorder recorder;
    lifecycle.addListener(&recorder);
    lifecycle.attach(&pump);
    pump.dispatch(event(T::WindowFocusLost));
    lifecycle.detach();
    // Were the lifecycle still attached, this event would add "active" to the log.
    pump.dispatch(event(T::WindowFocusGained));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"resign"}));

    // Ended, then attached for a new window: its events are told from a fresh start.
    lifecycle.handleEvent(event(T::Quit));
    lifecycle.attach(&pump);
    // Drops the "terminate" of the quit, so that only events after the new attachment are
    // compared.
    recorder.log.clear();
    // "resign" can be reported here only if attaching made the ended lifecycle active again.
    pump.dispatch(event(T::WindowMinimized));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"resign", "background"}));
    lifecycle.detach();
}

}  // namespace
