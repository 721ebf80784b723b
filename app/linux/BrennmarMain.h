#pragma once

#include <functional>

// The client's whole run: the game's set-up, the window, frames until the player quits, the end.
// afterEachFrame, when given, runs after every refresh of the run loop (a drawn frame or not).
// The process's exit status.
int brennmarMain(const std::function<void()>& afterEachFrame);
