/*
 * Builds SDL events for the mouse, keys and text, and queues them through one helper that fails
 * the running test when SDL does not accept an event.
 */
#include "support/SDLInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace sdlinput {
namespace {

void push(SDL_Event event)
{
    // SDL copies the event into its queue, so a local one will do. Only 1 means queued: 0 is an
    // event filtered out, a negative value an error.
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void key(SDL_Keycode sym)
{
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    push(e);
}

}  // namespace

void mouseButton(uint32_t window, int x, int y, bool down)
{
    SDL_Event e{};
    e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void mouseMotion(uint32_t window, int x, int y)
{
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void click(uint32_t window, int x, int y)
{
    mouseButton(window, x, y, true);
    mouseButton(window, x, y, false);
}

void textInput(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Text longer than the event's fixed buffer is cut, and always ends in a null.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
    push(e);
}

void textEditing(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::snprintf(e.edit.text, sizeof(e.edit.text), "%s", utf8);
    push(e);
}

void backspace()
{
    key(SDLK_BACKSPACE);
}

void enter()
{
    key(SDLK_RETURN);
}

}  // namespace sdlinput
