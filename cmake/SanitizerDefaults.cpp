// The sanitizers ask for these at start-up, so the options hold however an executable is started
// (scripts/test, plain ctest, scripts/fuzz, scripts/run, or by hand). Every executable of the
// project compiles this file in itself: from an archive nothing would pull these hooks in.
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
// An object left behind that still points into a finished function's stack fails at the access,
// not at random later.
const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }
const char* __lsan_default_options() { return "print_suppressions=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// A ThreadSanitizer report fails the process through its exit code.
const char* __tsan_default_options() { return "second_deadlock_stack=1:exitcode=66"; }
// Only system libraries are named here, each with the reason; our own code gets no exceptions.
const char* __tsan_default_suppressions()
{
    // OpenAL's mixer thread takes the buffers and parameters the calling thread hands it through
    // atomics inside the uninstrumented library, which the sanitizer cannot see; only the copies
    // its interceptors make there show, as races against each other. Mesa's software renderer
    // syncs its shader-cache and rasteriser threads the same way (barriers on a stack it owns).
    return "called_from_lib:libopenal.so\n"
           "called_from_lib:swrast_dri.so\n"
           "called_from_lib:libgallium\n";
}
}
