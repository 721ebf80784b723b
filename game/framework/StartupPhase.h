#pragma once

// Marks a step of the road from launch to the city in the log, with the monotonic clock's time,
// so that whoever started the process can tell how long each step took. The name is a fixed text
// of the caller's: no data of the player goes into the line.
namespace StartupPhase {

// The log line's start; the seconds of the monotonic clock follow the name.
inline constexpr const char* kPrefix = "startup phase: ";
// The start of a line with time the screens spend by their own pace on the road (work done one
// unit a frame, replies waiting for the next pump); the seconds follow the name.
inline constexpr const char* kPacingPrefix = "startup pacing: ";
// The line with the longest frame of the game's own work on the road (from one present to the
// next, less the waits for the refresh); the seconds follow. Logged once, after the road's last frame.
inline constexpr const char* kLongestFramePrefix = "startup longest frame: ";
// The mark that ends the road: pacing after it is not logged.
inline constexpr const char* kRoadEnd = "city built";

void mark(const char* name);
// Work done one unit a frame: a frame period of the director's for each unit.
void paceFrames(const char* name, int units);
// A reply that waited for the pump, in seconds.
void paceSeconds(const char* name, double seconds);
// A frame was presented after this much of the game's own work, in seconds.
void frameWorked(double seconds);

}  // namespace StartupPhase
