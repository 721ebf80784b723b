#include "core/CCLog.h"

#include <cstdarg>
#include <cstdio>

void CCLog(const char* format, ...)
{
    char buffer[kCCMaxLogLength + 1] = {};
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, kCCMaxLogLength, format, args);
    va_end(args);
    // One write per line keeps lines from different threads whole.
    std::printf("Engine: %s\n", buffer);
    std::fflush(stdout);
}
