/*
 * Formats log lines for standard error and reports GL errors on standard output.
 */
#include "platform/linux/CCPlatformLog.h"

#include <cstdarg>
#include <cstdio>

#include "core/CCLog.h"
#include "platform/CCGL.h"

void CCPlatformLog(const char* format, ...)
{
    // Longer text is cut to kCCMaxLogLength characters, still null-terminated.
    char buffer[kCCMaxLogLength + 1] = {};
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", buffer);
}

void CCCheckGLError(const char* step, int line)
{
    // Reading the error also clears it.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    std::printf("OpenGL error 0x%04X in %s %d\n", error, step, line);
    std::fflush(stdout);
}
