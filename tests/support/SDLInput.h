#pragma once

#include <cstdint>

// Input pushed into SDL's queue as the window system would deliver it, for tests outside the
// platform layer; positions in window points. The event pump delivers it at its next pass.
namespace sdlinput {

void mouseButton(uint32_t windowId, int x, int y, bool down);
void mouseMotion(uint32_t windowId, int x, int y);
// A left-button press and release at one place.
void click(uint32_t windowId, int x, int y);

}  // namespace sdlinput
