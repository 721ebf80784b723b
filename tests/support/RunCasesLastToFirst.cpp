/*
 * Selects the cases the filter lets through, then runs them one by one in reverse order inside
 * this process, giving the test framework a filter of one name for each run. The selection repeats
 * the framework's own reading of filters with a small glob matcher, so it can be made before the
 * first case runs. Results are tallied after each run and printed as a summary at the end.
 * Separately, builds with AddressSanitizer can ask for a leak check, which first waits for the
 * thread count to stop changing.
 */
#include "support/RunCasesLastToFirst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "support/Patience.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// '*' any run of characters, '?' one character.
bool globMatches(const char* pattern, const char* name)
{
    // The latest star and the place in the name where its run currently ends. On a mismatch the
    // star takes one character more and matching resumes after it: "*ab" on "aab" fails at the
    // second 'a', goes back, and matches from there.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

bool matchesAny(const std::string& name, const std::string& patterns)
{
    size_t start = 0;
    while (true) {
        const size_t end = patterns.find(':', start);
        const std::string pattern =
            patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty pieces match nothing, so an empty list excludes no case and "A.*::B.*" reads as
        // two patterns.
        if (!pattern.empty() && globMatches(pattern.c_str(), name.c_str())) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

}  // namespace

bool caseMatchesFilter(const std::string& fullName, const std::string& filter)
{
    // The first dash splits the filter: "A.*-A.Slow:B.*" selects A.* and leaves out both A.Slow
    // and B.*. With nothing before the dash, as in "-A.Slow", every name is a candidate.
    const size_t dash = filter.find('-');
    const std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    return matchesAny(fullName, positive.empty() ? std::string("*") : positive) &&
           !matchesAny(fullName, negative);
}

#ifdef __SANITIZE_ADDRESS__
namespace {

size_t threadCount()
{
    // With the error code, a directory that changes while it is read ends the count early instead
    // of throwing.
    std::error_code error;
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++count;
    }
    return count;
}

// Until the process's threads have stayed the same for a moment, at most the suite's patience:
// the last case's threads (a sound device's mixer, a client's workers) may still be ending after
// it, and on a loaded machine that takes more than a few seconds.
void waitForThreadsToSettle()
{
    const auto deadline = Clock::now() + kPatience;
    size_t last = threadCount();
    int steady = 0;
    // Four equal counts in a row, 50 ms apart, end the wait, and a change starts again from zero:
    // counts of 5, 4, 4, 4, 4, 4 take five sleeps. At the deadline the wait just ends and the
    // caller goes on.
    while (steady < 4 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const size_t now = threadCount();
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
}

}  // namespace
#endif

void lookForLeaksNow()
{
#ifdef __SANITIZE_ADDRESS__
    // A thread that ends while the checker's tracer stops the process makes the tracer itself
    // fault (signal 11), and the run fail with nothing found.
    waitForThreadsToSettle();
    // Found leaks end the process here by default; the check at exit does not run again after this
    // one.
    __lsan_do_leak_check();
#endif
}

int runCasesLastToFirst()
{
    // Copied before the loop below overwrites the flag with one case's name at a time.
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool withDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
    // The selected cases in the framework's order, with their suites' names.
    std::vector<std::pair<std::string, std::string>> cases;
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    for (int s = 0; s < tests.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *tests.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string name = std::string(suite.name()) + "." + info.name();
            const bool disabled = std::strncmp(suite.name(), "DISABLED_", 9) == 0 ||
                                  std::strncmp(info.name(), "DISABLED_", 9) == 0;
            if ((withDisabled || !disabled) && caseMatchesFilter(name, filter)) cases.emplace_back(suite.name(), name);
        }
    }

    const Clock::time_point begin = Clock::now();
    std::vector<std::string> failed;
    // Each suite's time, for the slowest ones at the end: where the run's time goes.
    std::vector<std::pair<double, std::string>> times;
    size_t skipped = 0;
    size_t suites = 0;
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        const auto& [suite, name] = *it;
        // A suite's cases lie next to each other in the list, so a change of name is enough to
        // open a new entry.
        if (times.empty() || times.back().second != suite) {
            times.emplace_back(0.0, suite);
            ++suites;
        }
        const Clock::time_point start = Clock::now();
        GTEST_FLAG_SET(filter, name);
        const int result = RUN_ALL_TESTS();
        times.back().first += std::chrono::duration<double>(Clock::now() - start).count();
        // A run that selects no case also returns 0, so the count must be exactly one for the case
        // to pass.
        if (result != 0 || tests.failed_test_count() > 0 || tests.test_to_run_count() != 1) {
            failed.push_back(name);
        } else if (tests.skipped_test_count() > 0) {
            ++skipped;
        }
    }
    GTEST_FLAG_SET(filter, filter);

    const double total = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("%zu cases in %zu suites, one process, from the last case to the first: %zu passed (%zu skipped), "
                "%zu failed, %.1f s\n",
                cases.size(), suites, cases.size() - failed.size(), skipped, failed.size(), total);
    // Pairs compare by their seconds first, so the longest times come to the front before the list
    // is cut to ten.
    std::sort(times.begin(), times.end(), std::greater<>());
    times.resize(std::min<size_t>(times.size(), 10));
    std::printf("slowest suites:");
    for (const auto& [seconds, name] : times) std::printf(" %s %.1f s,", name.c_str(), seconds);
    std::printf("\n");
    for (const std::string& name : failed) std::printf("  FAILED %s\n", name.c_str());
    std::fflush(stdout);
    return failed.empty() && !cases.empty() ? 0 : 1;
}
