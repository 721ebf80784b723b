#pragma once

#include <string>

// CI's pass over a test binary: every case its filter selects, in this one process, from the last
// to the first. A case that leans on one before it (in its suite or in an earlier suite) fails,
// and so does a case that the leftovers of any other case break (a singleton, a scene, the pool),
// in one run instead of a run in each direction. Each case goes through the test framework's own
// run with a filter of its name; the summary names the failed cases and the slowest suites.
// Returns the exit status: 1 when a case failed or none was selected.
int runCasesLastToFirst();

// Whether a test's full name (Suite.Name) passes a filter as --gtest_filter reads it.
bool caseMatchesFilter(const std::string& fullName, const std::string& filter);

// The leak check, now, when the process is built with AddressSanitizer: while the GL driver's and
// sound library's threads sit idle (the check at exit stops every thread, and one that is ending
// just then makes the checker itself fail).
void lookForLeaksNow();
