/*
 * Turns SDL's queue into CCPlatformEvents and hands each to the registered listeners, in the order
 * they were added. pump drives it all: it repeats a pending quit signal, brings SDL's text input
 * back to the wanted state, then drains the queue. Fingers and the left mouse button both become
 * touches in drawable pixels, so listeners need not tell the devices apart. Listeners may add or
 * remove listeners while an event is being delivered.
 */
#include "platform/linux/CCEventPump.h"

#include <SDL.h>

#include <algorithm>

#include "core/CCLog.h"
#include "platform/linux/CCQuitSignal.h"

namespace {

// Falls back to the window with keyboard focus when the id is 0 or unknown. The result can still
// be null, which both conversions below check for.
SDL_Window* windowOf(Uint32 windowId)
{
    SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    return window != nullptr ? window : SDL_GetKeyboardFocus();
}

bool hasFocus(SDL_Window* window)
{
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Window coordinates to drawable pixels (they differ on high-density screens).
void toPixels(SDL_Window* window, float* x, float* y)
{
    if (window == nullptr) return;
    int w = 0;
    int h = 0;
    int pw = 0;
    int ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // A zero size leaves the point as it was and avoids dividing by zero. For an 800x600 window
    // with a 1600x1200 drawable, the point 100,50 becomes 200,100.
    if (w > 0 && h > 0 && pw > 0 && ph > 0) {
        *x = *x * static_cast<float>(pw) / static_cast<float>(w);
        *y = *y * static_cast<float>(ph) / static_cast<float>(h);
    }
}

// Finger positions come as fractions of the window.
void fractionToPixels(SDL_Window* window, float* x, float* y)
{
    // These stay 0 without a window, and the point then becomes 0,0. Otherwise 0.5 across a
    // drawable 1600 pixels wide gives 800.
    int pw = 0;
    int ph = 0;
    if (window != nullptr) SDL_GL_GetDrawableSize(window, &pw, &ph);
    *x *= static_cast<float>(pw);
    *y *= static_cast<float>(ph);
}

}  // namespace

CCEventPump::CCEventPump()
{
    CCQuitSignal::catchSignals();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        CCLog("cannot start SDL events: %s", SDL_GetError());
        return;
    }
    // Set only after SDL's events have started: pump does nothing without it, and the destructor
    // shuts down only what was started.
    started_ = true;
    // SDL starts with text input on; here it is on only while something edits text.
    SDL_StopTextInput();
}

CCEventPump::~CCEventPump()
{
    if (started_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

CCEventPump* CCEventPump::sharedEventPump()
{
    // Never destroyed: the shared services refer to one another and may be reached during exit.
    static CCEventPump* const pump = new CCEventPump;
    return pump;
}

int CCEventPump::addListener(Listener listener)
{
    // Ids count upwards and are not handed out again after a removal, so an old id cannot remove a
    // newer listener.
    const int id = nextId_++;
    listeners_.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void CCEventPump::removeListener(int id)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& entry) { return entry.first == id; }),
                     listeners_.end());
}

void CCEventPump::dispatch(const CCPlatformEvent& event)
{
    // Listeners may change the list while they run, which would invalidate an iterator over it.
    // The copy shares ownership of each callable, so one that removes itself stays alive until it
    // returns. With listeners 1, 2 and 3, if 1 removes 2, then 2 is skipped and 3 still runs; one
    // added now first hears the next event.
    const auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere) (*listener)(event);
    }
}

void CCEventPump::startTextInput()
{
    // The wish is kept apart from SDL's own state, so that pump can restore it after SDL changes
    // it.
    textInput_ = true;
    SDL_StartTextInput();
}

void CCEventPump::stopTextInput()
{
    textInput_ = false;
    SDL_StopTextInput();
}

void CCEventPump::pump()
{
    if (!started_) return;
    // Told at every pump from the signal on, so that a listener attached later still hears it.
    if (CCQuitSignal::received()) {
        CCPlatformEvent quit;
        quit.type = CCPlatformEventType::Quit;
        dispatch(quit);
    }
    // Starting the video (a window opening) switches SDL's text input on again.
    if ((SDL_IsTextInputActive() == SDL_TRUE) != textInput_) {
        // SDL's state differs from the wanted one here, so the wanted state alone picks the call.
        if (textInput_) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        CCPlatformEvent event;
        // A continue inside this switch goes on to the next queued event without dispatching; a
        // break leads to the dispatch below.
        switch (e.type) {
            case SDL_QUIT:
                event.type = CCPlatformEventType::Quit;
                break;
            case SDL_WINDOWEVENT: {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        event.type = CCPlatformEventType::WindowFocusLost;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        event.type = CCPlatformEventType::WindowFocusGained;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        event.type = CCPlatformEventType::WindowMinimized;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        event.type = CCPlatformEventType::WindowRestored;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        event.type = CCPlatformEventType::WindowSizeChanged;
                        break;
                    default:
                        continue;
                }
                SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
                // Read from the window as it is now, which may differ from when the event was
                // queued.
                event.focused = hasFocus(window);
                if (event.type == CCPlatformEventType::WindowSizeChanged) {
                    // The drawable size is asked for because the event itself carries window
                    // coordinates, which differ from pixels on high-density screens.
                    if (window != nullptr) SDL_GL_GetDrawableSize(window, &event.width, &event.height);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                event.type = e.type == SDL_FINGERDOWN ? CCPlatformEventType::TouchBegan
                             : e.type == SDL_FINGERUP ? CCPlatformEventType::TouchEnded
                                                      : CCPlatformEventType::TouchMoved;
                event.touchId = static_cast<int64_t>(e.tfinger.fingerId);
                event.x = e.tfinger.x;
                event.y = e.tfinger.y;
                fractionToPixels(windowOf(e.tfinger.windowID), &event.x, &event.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse events; they were handled as fingers already.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
                // With the button up, mouseDown_ is false; a release also compares as false, so
                // the two match and the event is dropped. A press differs and passes.
                if ((e.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) continue;  // no second begin or stray end
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                event.type = mouseDown_ ? CCPlatformEventType::TouchBegan : CCPlatformEventType::TouchEnded;
                event.touchId = kCCMouseTouchId;
                event.x = static_cast<float>(e.button.x);
                event.y = static_cast<float>(e.button.y);
                toPixels(windowOf(e.button.windowID), &event.x, &event.y);
                break;
            case SDL_MOUSEMOTION:
                // Motion counts as a touch only between a press and its release, so plain hovering
                // sends nothing.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) continue;
                event.type = CCPlatformEventType::TouchMoved;
                event.touchId = kCCMouseTouchId;
                event.x = static_cast<float>(e.motion.x);
                event.y = static_cast<float>(e.motion.y);
                toPixels(windowOf(e.motion.windowID), &event.x, &event.y);
                break;
            case SDL_TEXTINPUT:
                event.type = CCPlatformEventType::TextInput;
                event.text = e.text.text;
                break;
            case SDL_TEXTEDITING:
                event.type = CCPlatformEventType::TextEditing;
                event.text = e.edit.text;
                break;
            case SDL_KEYDOWN:
                // Characters arrive through SDL_TEXTINPUT, so of the keys only these editing ones
                // are passed on. SDL's key repeats are not filtered out: holding Backspace sends
                // it again and again.
                if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    event.type = CCPlatformEventType::KeyBackspace;
                } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    event.type = CCPlatformEventType::KeyReturn;
                } else {
                    continue;
                }
                break;
            default:
                continue;
        }
        dispatch(event);
    }
}

