#include <gtest/gtest.h>

#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

// Sanitizer options and suppressions: cmake/SanitizerDefaults.cpp, compiled into every executable.

int main(int argc, char** argv)
{
    // No display and no sound card needed, unless the caller chose otherwise (e.g. xvfb-run with x11).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef __SANITIZE_ADDRESS__
    // Look for leaks now, while the GL driver's and sound library's threads sit idle: the check at
    // exit stops every thread, and one that is ending just then makes the checker itself fail.
    __lsan_do_leak_check();
#endif
    return result;
}
