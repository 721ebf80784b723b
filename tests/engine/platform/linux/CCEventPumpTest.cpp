/*
 * Feeds hand-made SDL events through the pump and compares what its listeners receive. The fixture
 * opens a real window, adds a recording listener and drains the start-up events, so a test sees
 * just what it pushed itself. Tests push first, then call pump once, then read the recorded events
 * by index in arrival order. Other tests cover quit signals, the text input switch, listener
 * removal during dispatch, and the order of events and timers in a run loop step. The listener
 * tests at the end use pumps with shorter or separate set-ups where the fixture is not enough.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/CCClock.h"
#include "platform/linux/CCDisplayTimer.h"
#include "platform/linux/CCEventPump.h"
#include "platform/linux/CCGLWindow.h"
#include "platform/linux/CCQuitSignal.h"
#include "platform/linux/CCRunLoop.h"

// The pump's translation is checked with events pushed into SDL's queue, as the window system
// would deliver them.
namespace {

class CCEventPumpTest : public ::testing::Test
{
protected:
    // The window must be open before events are pushed, because they carry its id. The ASSERT
    // keeps the test body from running when no window could be made.
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment; offscreen is just
        // the default.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(window_.create("pump", 128, 96, false));
        pump_.addListener([this](const CCPlatformEvent& event) { events_.push_back(event); });
        pump_.pump();  // whatever opening the window produced
        // The listener was attached before the first pump, so it has recorded the opening events;
        // they would shift the indexes the tests use.
        events_.clear();
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so anything but 1 fails the test.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse helpers
    // below, which take pixels.
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = window_.getWindowId();
        push(e);
    }

    // The default which of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks mouse events
    // that SDL made from a finger.
    void pushButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = window_.getWindowId();
        push(e);
    }

    void pushMotion(int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.windowID = window_.getWindowId();
        push(e);
    }

    void pushWindow(Uint8 what)
    {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = window_.getWindowId();
        push(e);
    }

    void pushKey(SDL_Keycode key)
    {
        SDL_Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.windowID = window_.getWindowId();
        push(e);
    }

    // Reduces the record to its types, so one comparison checks the count, the order and the
    // absence of extra events before a test indexes into events_.
    std::vector<CCPlatformEventType> types() const
    {
        std::vector<CCPlatformEventType> result;
        for (const auto& event : events_) result.push_back(event.type);
        return result;
    }

    // Members are destroyed in reverse order, so the pump goes before the window it was used with.
    CCGLWindow window_;
    CCEventPump pump_;
    std::vector<CCPlatformEvent> events_;
};

using T = CCPlatformEventType;

TEST_F(CCEventPumpTest, FingersBecomeTouchesInPixelsFromTheTopLeft)
{
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    pushFinger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
    pushFinger(SDL_FINGERUP, 7, 1.0f, 1.0f);
    pump_.pump();
    ASSERT_EQ(types(), (std::vector<T>{T::TouchBegan, T::TouchMoved, T::TouchEnded}));
    EXPECT_EQ(events_[0].touchId, 7);
    // On the 128 by 96 window, 0.5 * 128 = 64 and 0.25 * 96 = 24. A y counted from the bottom
    // would give 72 instead.
    EXPECT_FLOAT_EQ(events_[0].x, 64);
    EXPECT_FLOAT_EQ(events_[0].y, 24);
    EXPECT_FLOAT_EQ(events_[1].x, 96);
    EXPECT_FLOAT_EQ(events_[1].y, 48);
    EXPECT_FLOAT_EQ(events_[2].x, 128);
    EXPECT_FLOAT_EQ(events_[2].y, 96);
}

TEST_F(CCEventPumpTest, LeftButtonIsOneTouchWithAFixedId)
{
    pushMotion(1, 1);                                         // hovering: no touch
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);  // other buttons: none
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5);     // an end without a begin
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);  // no second begin
    pushMotion(30, 40);
    pushMotion(31, 41, SDL_TOUCH_MOUSEID);  // a finger seen again as the mouse
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60);
    pushMotion(2, 2);
    pump_.pump();
    // Nine events go in and three come out: the press at 10, 20, the move to 30, 40 and the
    // release at 50, 60. The last motion comes after the release, so it is hovering again.
    ASSERT_EQ(types(), (std::vector<T>{T::TouchBegan, T::TouchMoved, T::TouchEnded}));
    for (const auto& event : events_) EXPECT_EQ(event.touchId, kCCMouseTouchId);
    EXPECT_FLOAT_EQ(events_[0].x, 10);
    EXPECT_FLOAT_EQ(events_[0].y, 20);
    EXPECT_FLOAT_EQ(events_[1].x, 30);
    EXPECT_FLOAT_EQ(events_[2].y, 60);
}

TEST_F(CCEventPumpTest, WindowTextAndKeyEvents)
{
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_MOVED);  // not of interest
    // The pushed event leaves its size fields at zero, so the 128 by 96 expected below has to come
    // from the window itself.
    pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED);
    SDL_Event text{};
    text.text.type = SDL_TEXTINPUT;
    // The text is UTF-8: two characters in three bytes, which must arrive unchanged.
    SDL_strlcpy(text.text.text, "h\xc3\xa9", sizeof(text.text.text));
    push(text);
    SDL_Event editing{};
    editing.edit.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "ni", sizeof(editing.edit.text));
    push(editing);
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_a);  // typed keys arrive as text
    // Return and the keypad's Enter both map to KeyReturn, hence the two in a row in the expected
    // list.
    pushKey(SDLK_RETURN);
    pushKey(SDLK_KP_ENTER);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    pump_.pump();

    ASSERT_EQ(types(), (std::vector<T>{T::WindowFocusLost, T::WindowFocusGained, T::WindowMinimized,
                                       T::WindowRestored, T::WindowSizeChanged, T::TextInput, T::TextEditing,
                                       T::KeyBackspace, T::KeyReturn, T::KeyReturn, T::Quit}));
    EXPECT_EQ(events_[4].width, 128);
    EXPECT_EQ(events_[4].height, 96);
    EXPECT_EQ(events_[5].text, "h\xc3\xa9");
    EXPECT_EQ(events_[6].text, "ni");
}

// A quit signal that came before anyone listened (during the launch) still ends the run.
TEST_F(CCEventPumpTest, QuitSignalsBecomeAQuitAtEveryPumpSoALaterListenerHearsIt)
{
    for (const int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number);
        // A signal ignored when the process started (a run sent to the background) stays ignored.
        struct sigaction current {};
        // With a null new action, sigaction only reads the current handler and changes nothing.
        ASSERT_EQ(sigaction(number, nullptr, &current), 0);
        if (current.sa_handler == SIG_IGN) continue;
        events_.clear();
        ASSERT_EQ(raise(number), 0);  // caught: the process goes on
        pump_.pump();
        std::vector<CCPlatformEventType> later;
        const int id = pump_.addListener([&later](const CCPlatformEvent& event) { later.push_back(event.type); });
        pump_.pump();
        // The signal stays pending from pump to pump until it is cleared here. The fixture's
        // listener therefore hears Quit at the first two pumps, the later one only at the second,
        // and the third pump reports nothing.
        CCQuitSignal::clearForTesting();
        pump_.pump();
        // The listener holds a reference to later, a local of this loop pass, so it must be gone
        // before the pass ends.
        pump_.removeListener(id);
        EXPECT_EQ(types(), (std::vector<CCPlatformEventType>{CCPlatformEventType::Quit, CCPlatformEventType::Quit}));
        EXPECT_EQ(later, std::vector<CCPlatformEventType>{CCPlatformEventType::Quit});
    }
}

TEST_F(CCEventPumpTest, TextInputStaysOffUntilStartedEvenAfterAWindowOpens)
{
    // The window opened after the pump, and opening a window turns SDL's text input on.
    EXPECT_FALSE(pump_.isTextInputActive());
    // Both the pump's own answer and SDL's real state are checked at each step, since the two
    // could drift apart.
    EXPECT_FALSE(SDL_IsTextInputActive());

    pump_.startTextInput();
    EXPECT_TRUE(pump_.isTextInputActive());
    EXPECT_TRUE(SDL_IsTextInputActive());
    pump_.stopTextInput();
    EXPECT_FALSE(pump_.isTextInputActive());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(CCEventPumpListenerTest, ListenersHearEventsInOrderAndRemovalTakesEffectAtOnce)
{
    CCEventPump pump;
    std::vector<int> heard;
    int second = 0;
    int third = 0;
    // The ids are captured by reference because they are assigned after this listener is added; a
    // copy would still hold 0.
    pump.addListener([&](const CCPlatformEvent&) {
        heard.push_back(1);
        pump.removeListener(third);  // removed before its turn: not told
    });
    second = pump.addListener([&](const CCPlatformEvent&) {
        heard.push_back(2);
        pump.removeListener(second);  // itself
    });
    third = pump.addListener([&](const CCPlatformEvent&) { heard.push_back(3); });
    pump.addListener([&](const CCPlatformEvent&) { heard.push_back(4); });

    // In the first dispatch listener 1 removes 3, and 2 removes itself without making 4 miss its
    // turn: 1, 2, 4. In the second, 1 removes the absent 3 again, which must change nothing: 1, 4.
    pump.dispatch(CCPlatformEvent{});
    pump.dispatch(CCPlatformEvent{});
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 4, 1, 4}));
}

TEST_F(CCEventPumpTest, RunLoopDeliversEventsBeforeTheRefreshFiresTimers)
{
    // A manual clock sleeps by moving its time forward, so waits on the shared clock take no real
    // time.
    CCManualClock clock;
    CCClock::setShared(&clock);
    CCRunLoop loop;
    loop.setEventPump(&pump_);
    loop.setWindow(&window_);
    std::vector<std::string> order;
    pump_.addListener([&](const CCPlatformEvent& event) {
        order.push_back("event");
        if (event.type == CCPlatformEventType::Quit) loop.stop();
    });
    auto timer = CCDisplayTimer::create([&] {
        order.push_back("frame");
        window_.swapBuffers();
    });
    timer->addToRunLoop(&loop);

    pushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    loop.step();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    loop.run();  // ends in the refresh that delivers the quit, after its timers
    // The shared pointer refers to a local clock, so it is reset before that clock is destroyed.
    CCClock::setShared(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"event", "frame", "event", "frame"}));
    // One present for each of the two frames: stopping the loop from the event listener does not
    // skip that refresh's timer.
    EXPECT_EQ(window_.getPresentCount(), 2u);
}

}  // namespace
