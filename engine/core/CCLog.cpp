/*
 * Formats a line into a stack buffer, prints and flushes it, then passes the same text to the
 * observer.
 */
#include "core/CCLog.h"
#include "core/CCLogObserver.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<CCLogObserver> s_observer{nullptr};
}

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
    // Loaded once, so another thread clearing the observer can't slip in between the test and the
    // call.
    if (CCLogObserver observer = s_observer.load()) observer(buffer);
}

void CCLogSetObserver(CCLogObserver observer)
{
    s_observer.store(observer);
}
