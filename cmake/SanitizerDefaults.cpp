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
const char* __lsan_default_options() { return "print_suppressions=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
