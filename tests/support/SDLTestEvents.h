#pragma once

#include <cstdint>

class EAGLView;

// Puts input into SDL's event queue as the system would, for tests that go through the real
// event path. Positions are window points, origin top-left; finger positions are fractions of
// the window.
namespace sdltest {

void pushMouseButton(uint32_t windowId, int x, int y, bool down);
void pushMouseMotion(uint32_t windowId, int x, int y, bool leftHeld);

enum class FingerPhase { Down, Motion, Up };
void pushFinger(FingerPhase phase, int64_t fingerId, float x, float y);

// Queued whether or not text input is on, so tests can see who ignores it.
void pushTextInput(const char* text);
void pushTextEditing(const char* text);

enum class Key { Backspace, Return, Letter };
void pushKeyDown(Key key);

// Changes the window's size; SDL queues the size-change event.
void resizeWindow(uint32_t windowId, int width, int height);

// Hands every queued event to the view; returns how many it took.
int deliverEvents(EAGLView* view);

}  // namespace sdltest
