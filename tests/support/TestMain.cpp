#include <gtest/gtest.h>

#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

// The sanitizers ask for these at start-up, so the options hold however the tests are started
// (scripts/test, plain ctest, or the binary by hand).
extern "C" {
// Leaks inside system libraries (GL driver, SDL, font and sound libraries) are not ours.
const char* __lsan_default_suppressions()
{
    return "leak:libGLX\n"
           "leak:libEGL\n"
           "leak:libGLESv2\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libopenal\n"
           "leak:libdbus\n"
           "leak:libX11\n";
}
// A test that leaves an object behind which still points into the test's stack fails at the
// access, not at random later.
const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }
const char* __lsan_default_options() { return "print_suppressions=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// A ThreadSanitizer report fails the test process through its exit code.
const char* __tsan_default_options() { return "second_deadlock_stack=1:exitcode=66"; }
// Only system libraries are named here, each with the reason; our own code gets no exceptions.
const char* __tsan_default_suppressions()
{
    // OpenAL's mixer thread takes the buffers and parameters the calling thread hands it through
    // atomics inside the uninstrumented library, which the sanitizer cannot see; only the copies
    // its interceptors make there show, as races against each other.
    return "called_from_lib:libopenal.so\n";
}
}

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
