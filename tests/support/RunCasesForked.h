#pragma once

#include <string>

// CI's pass of one process per test suite, without paying a process start per suite: the binary
// lists the cases its filter selects and forks, for each suite, a child that starts from this
// process's state before any test ran, as a fresh process would. The child runs its suite's cases
// from the last to the first, so that a case that leans on an earlier one of its suite fails here,
// while the one-process runs, which go from first to last, catch a case that leans on a later one
// or on leftovers of another suite.
// Each case has the time-out; a suite that fails, crashes or overruns fails the run. Returns the
// exit status in the parent; a child never returns.
int runCasesForked(int jobs, int timeoutSeconds);

// Whether a test's full name (Suite.Name) passes a filter as --gtest_filter reads it.
bool caseMatchesFilter(const std::string& fullName, const std::string& filter);

// The leak check, now, when the process is built with AddressSanitizer: while the GL driver's and
// sound library's threads sit idle (the check at exit stops every thread, and one that is ending
// just then makes the checker itself fail).
void lookForLeaksNow();
