#pragma once

#include <cstdint>

// Input pushed onto the window system's queue, as a user would make it: the engine's event
// pump picks it up on its next pass. Positions are window points, origin top left.
namespace sdlinput {

void mouseButton(uint32_t window, int x, int y, bool down);
void mouseMotion(uint32_t window, int x, int y);
// A left-button press and release at one place.
void click(uint32_t window, int x, int y);
// Committed text, and text still being composed.
void textInput(const char* utf8);
void textEditing(const char* utf8);
void backspace();
void enter();

}  // namespace sdlinput
