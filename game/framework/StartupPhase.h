#pragma once

// Marks a step of the road from launch to the city in the log, with the monotonic clock's time,
// so that whoever started the process can tell how long each step took. The name is a fixed text
// of the caller's: no data of the player goes into the line.
namespace StartupPhase {

// The log line's start; the seconds of the monotonic clock follow the name.
inline constexpr const char* kPrefix = "startup phase: ";

void mark(const char* name);

}  // namespace StartupPhase
