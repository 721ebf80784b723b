#pragma once

#include <chrono>

// How long a test waits for what must come: a reply, a frame, a thread's event. Ample for a
// loaded 2-core machine under the sanitizers, where one drawn frame of a big screen can take a
// second, and a sanitized client starting beside other builds can take two minutes to log in; a
// passing test never waits it out. A test that expects nothing to come waits its own
// short while instead.
inline constexpr std::chrono::seconds kPatience{300};
