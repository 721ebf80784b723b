#pragma once

// The platform layer's own log lines (the GL view and renderer): the formatted text and a
// newline on standard error, apart from the engine's "Engine: " lines on standard output.
void CCPlatformLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// After a GL set-up step: prints "OpenGL error 0x%04X in %s %d\n" to standard output when GL
// reports an error, naming the step and the source line.
void CCCheckGLError(const char* step, int line);
