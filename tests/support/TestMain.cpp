#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

// Sanitizer options and suppressions: cmake/SanitizerDefaults.cpp, compiled into every executable.

int main(int argc, char** argv)
{
    // No display and no sound card needed, unless the caller chose otherwise (e.g. xvfb-run with x11).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Tests point HOME and the XDG folders at temporary ones, where the software GL driver would
    // compile every shader again in every test process. Its cache goes beside the test binary
    // instead, shared by all of them; what is drawn is the same.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        const std::string binary(self, static_cast<size_t>(length));
        setenv("MESA_SHADER_CACHE_DIR", (binary.substr(0, binary.rfind('/') + 1) + "driver-cache").c_str(), 0);
    }
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef __SANITIZE_ADDRESS__
    // Look for leaks now, while the GL driver's and sound library's threads sit idle: the check at
    // exit stops every thread, and one that is ending just then makes the checker itself fail.
    __lsan_do_leak_check();
#endif
    return result;
}
