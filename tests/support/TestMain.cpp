#include <gtest/gtest.h>

#include <cstdlib>

// Sanitizer options live in SanitizerDefaults.cpp, linked into every test binary.

int main(int argc, char** argv)
{
    // No display and no sound card needed, unless the caller chose otherwise (e.g. xvfb-run with x11).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
