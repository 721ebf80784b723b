#pragma once

// SIGTERM and SIGINT ask the application to quit, as closing its window does. They are caught
// here rather than by SDL, which turns a signal into a single queued event: one that came before
// anyone listened was lost, and the process ran on.
namespace CCQuitSignal {

// Installs the handlers (once; a signal the parent chose to ignore stays ignored) and keeps SDL
// from installing its own. Called before SDL starts its events or video.
void catchSignals();
// Whether a quit signal came; it stays so for the rest of the process.
bool received();
void clearForTesting();

}  // namespace CCQuitSignal
