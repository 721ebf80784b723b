#pragma once

// Maximum number of characters of one log line after the prefix.
constexpr int kCCMaxLogLength = 16 * 1024;

// Writes "Engine: ", the formatted text (cut to kCCMaxLogLength - 1 characters) and a newline
// to standard output.
void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
