/*
 * Queues made-up SDL input and then drains the queue into a view, so a test first pushes what it
 * needs and then delivers it in one call. The events start zeroed, and fields not set stay zero,
 * such as the window of key, text and finger events.
 */
#include "support/SDLTestEvents.h"

#include <SDL.h>

#include <cstring>

#include "platform/linux/EAGLView.h"

namespace sdltest {

namespace {

void push(SDL_Event& event) { SDL_PushEvent(&event); }

}  // namespace

void pushMouseButton(uint32_t windowId, int x, int y, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

void pushMouseMotion(uint32_t windowId, int x, int y, bool leftHeld)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    // A drag is told from a plain move by the button mask, so it has to agree with the button
    // events pushed around it.
    event.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
}

void pushFinger(FingerPhase phase, int64_t fingerId, float x, float y)
{
    SDL_Event event = {};
    event.type = phase == FingerPhase::Down ? SDL_FINGERDOWN : phase == FingerPhase::Motion ? SDL_FINGERMOTION : SDL_FINGERUP;
    // One touch device for all fingers; only the finger's id tells them apart.
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = fingerId;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1.0f;
    push(event);
}

void pushTextInput(const char* text)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    // Copies one byte less than the buffer holds: the zeroed last byte ends a text that was cut.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    push(event);
}

void pushTextEditing(const char* text)
{
    SDL_Event event = {};
    event.type = SDL_TEXTEDITING;
    std::strncpy(event.edit.text, text, sizeof event.edit.text - 1);
    event.edit.length = 0;
    push(event);
}

void pushKeyDown(Key key)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key == Key::Backspace ? SDLK_BACKSPACE : key == Key::Return ? SDLK_RETURN : SDLK_a;
    push(event);
}

void resizeWindow(uint32_t windowId, int width, int height)
{
    SDL_SetWindowSize(SDL_GetWindowFromID(windowId), width, height);
}

int deliverEvents(EAGLView* view)
{
    int taken = 0;
    SDL_Event event;
    // Polling also gathers what the system itself has sent, and events queued by the view's
    // handler are delivered in the same call. Those the view does not take are gone from the
    // queue, just not counted.
    while (SDL_PollEvent(&event) == 1) {
        if (view->handleEvent(&event)) ++taken;
    }
    return taken;
}

}  // namespace sdltest
