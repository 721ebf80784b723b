#include "support/SDLInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace sdlinput {

namespace {

void push(SDL_Event event)
{
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

}  // namespace

void mouseButton(uint32_t windowId, int x, int y, bool down)
{
    SDL_Event e{};
    e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void mouseMotion(uint32_t windowId, int x, int y)
{
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void click(uint32_t windowId, int x, int y)
{
    mouseButton(windowId, x, y, true);
    mouseButton(windowId, x, y, false);
}

}  // namespace sdlinput
