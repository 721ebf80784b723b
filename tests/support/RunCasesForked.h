#pragma once

#include <string>

// CI's pass of one process per test case, without paying a process start per case: the binary
// lists the cases its filter selects and forks, for each one, a child that runs only that case.
// Every child starts from this process's state before any test ran, as a fresh process would.
// Returns in the parent with its exit status (non-zero when a case failed, crashed or overran);
// returns in each child with -1, after selecting its case, to run the tests as usual.
int runCasesForked(int jobs, int timeoutSeconds);

// Whether a test's full name (Suite.Name) passes a filter as --gtest_filter reads it.
bool caseMatchesFilter(const std::string& fullName, const std::string& filter);
