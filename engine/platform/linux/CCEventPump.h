#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class CCPlatformEventType
{
    Quit,
    WindowFocusLost,
    WindowFocusGained,
    WindowMinimized,
    WindowRestored,
    WindowSizeChanged,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TextInput,    // text typed while text input is on
    TextEditing,  // text being composed (empty: the composition ended)
    KeyBackspace,
    KeyReturn,
};

// The touch id of the left mouse button, which acts as one finger.
constexpr int64_t kCCMouseTouchId = -1;

struct CCPlatformEvent
{
    CCPlatformEventType type = CCPlatformEventType::Quit;
    // Touches: the finger's id, stable while it is down; position in pixels, origin top left.
    int64_t touchId = 0;
    float x = 0;
    float y = 0;
    // WindowSizeChanged: the new drawable size in pixels.
    int width = 0;
    int height = 0;
    // Window events: whether the window has input focus after the event.
    bool focused = false;
    // TextInput and TextEditing: UTF-8.
    std::string text;
};

// Turns the window system's events into CCPlatformEvents and hands each to the listeners in
// the order they were added. Main thread only.
class CCEventPump
{
public:
    using Listener = std::function<void(const CCPlatformEvent&)>;

    CCEventPump();
    ~CCEventPump();
    CCEventPump(const CCEventPump&) = delete;
    CCEventPump& operator=(const CCEventPump&) = delete;

    // The pump of the main loop, created on first use.
    static CCEventPump* sharedEventPump();

    // Returns an id for removeListener. A listener removed while an event is being delivered
    // does not receive it.
    int addListener(Listener listener);
    void removeListener(int id);

    // Delivers every pending event of the window system; after SIGTERM or SIGINT, a Quit event
    // at every pump.
    void pump();
    // Delivers one event, as pump() does for each.
    void dispatch(const CCPlatformEvent& event);

    // Typed text arrives only between these (the keyboard is "shown").
    void startTextInput();
    void stopTextInput();
    bool isTextInputActive() const { return textInput_; }

private:
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_;
    int nextId_ = 1;
    bool mouseDown_ = false;
    bool started_ = false;
    bool textInput_ = false;
};
