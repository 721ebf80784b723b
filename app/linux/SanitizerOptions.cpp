// Read by the leak checker at start-up in sanitizer builds; plain builds never call them.
extern "C" {
// Leaks inside system libraries (GL driver, SDL, font and sound libraries) are not ours.
const char* __lsan_default_suppressions();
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
const char* __lsan_default_options();
const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
}
