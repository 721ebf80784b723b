/*
 * Checks the filter matcher directly, then checks the last-to-first runner by starting this same
 * binary as a child process with an environment variable that switches the probe cases on. The
 * ordering probes share one integer and assert the bits left by the probes before them, so they
 * pass only in reverse order within one process. The outer tests judge the child by its exit
 * status and captured output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/RunCasesLastToFirst.h"

namespace {

TEST(RunCasesLastToFirstTest, FilterReadsLikeTheTestFramework)
{
    struct Case
    {
        const char* name;
        const char* filter;
        bool selected;
    };
    // Everything after the dash excludes, across colons too: in Suite.*-Other.*:*.Case the
    // exclusions are Other.* and *.Case, and the second drops Suite.Case although Suite.* selects
    // it.
    const Case cases[] = {
        {"Suite.Case", "", true},
        {"Suite.Case", "*", true},
        {"Suite.Case", "Suite.*", true},
        {"Suite.Case", "suite.*", false},
        {"Suite.Case", "Other.*", false},
        {"Suite.Case", "Other.*:Suite.Case", true},
        {"Suite.Case", "Suite.Cas", false},
        {"Suite.Case", "Suite.Cas?", true},
        {"Suite.Case", "Suite.Case?", false},
        {"Suite.Case", "*.*se", true},
        {"Suite.Case", "-Suite.Case", false},
        {"Suite.Case", "-Other.*", true},
        {"Suite.Case", "Suite.*-Other.*:*.Case", false},
        {"Suite.Case", "S*-Other.*:X*", true},
        {"Values/Suite.Case/3", "Values/*.Case/*", true},
        {"Values/Suite.Case/3", "*/Suite.Case/1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.selected, caseMatchesFilter(c.name, c.filter)) << c.name << " with " << c.filter;
    }
}

// Cases for the runner to run; skipped unless this test asks for them.
bool probing()
{
    return std::getenv("BRENNMAR_LAST_TO_FIRST_PROBE") != nullptr;
}

// Goes 0, 1, 3, 7 as the three ordering probes each add a bit. With a process per case it would be
// 0 again each time, failing RunsSecond and RunsThird.
int stateLeftBehind = 0;

// Declared first, so run last: both cases of the next suite have run before it, in this process.
TEST(LastToFirstProbeEarly, RunsThird)
{
    if (!probing()) GTEST_SKIP();
    EXPECT_EQ(3, stateLeftBehind);
    stateLeftBehind |= 4;
}

TEST(LastToFirstProbeLate, RunsSecond)
{
    if (!probing()) GTEST_SKIP();
    EXPECT_EQ(1, stateLeftBehind);
    stateLeftBehind |= 2;
}

TEST(LastToFirstProbeLate, RunsFirst)
{
    if (!probing()) GTEST_SKIP();
    EXPECT_EQ(0, stateLeftBehind);
    stateLeftBehind |= 1;
}

TEST(LastToFirstProbeSkip, Skips)
{
    // Skips even while probing, which supplies the one skipped case the summaries count among the
    // passed.
    GTEST_SKIP();
}

TEST(LastToFirstProbeFail, Fails)
{
    if (!probing()) GTEST_SKIP();
    ADD_FAILURE() << "what the failing case said";
}

TEST(LastToFirstProbeFail, PassesBesideAFailure)
{
    if (!probing()) GTEST_SKIP();
}

// This test binary run from the last case to the first over the probe cases: its exit status and
// output.
std::pair<int, std::string> runProbes(const std::string& filter)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {-1, ""};
    // The single quotes keep the shell from expanding the filter's asterisks, and 2>&1 puts both
    // streams into the captured output.
    const std::string command = "BRENNMAR_LAST_TO_FIRST_PROBE=1 '" +
                                std::string(self, static_cast<size_t>(length)) + "' --last_to_first '--gtest_filter=" +
                                filter + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int status = pclose(pipe);
    // A child ended by a signal gives -1, which no test expects as a status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(RunCasesLastToFirstTest, RunsTheSelectedCasesInOneProcessFromTheLastToTheFirst)
{
    // Of the six probes this drops only Fails; its suite still counts through
    // PassesBesideAFailure, hence 5 cases in 4 suites. The tests that launch children do not
    // match, so the child does not start more.
    const auto [status, output] = runProbes("LastToFirstProbe*.*-*.Fails");
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("5 cases in 4 suites, one process, from the last case to the first: "
                                             "5 passed (1 skipped), 0 failed"))
        << output;
    EXPECT_EQ(std::string::npos, output.find("FAILED")) << output;
}

TEST(RunCasesLastToFirstTest, EachFailureIsNamedAndFailsTheRun)
{
    const auto [status, output] = runProbes("LastToFirstProbe*.*");
    EXPECT_EQ(1, status) << output;
    EXPECT_NE(std::string::npos, output.find("what the failing case said")) << output;
    EXPECT_NE(std::string::npos, output.find("6 cases in 4 suites, one process, from the last case to the first: "
                                             "5 passed (1 skipped), 1 failed"))
        << output;
    // The failed case is named, and only it.
    EXPECT_NE(std::string::npos, output.find("  FAILED LastToFirstProbeFail.Fails\n")) << output;
    EXPECT_EQ(std::string::npos, output.find("FAILED LastToFirstProbeFail.PassesBesideAFailure")) << output;

    // A filter that selects nothing is a mistake, not a pass.
    EXPECT_EQ(1, runProbes("NoSuchSuite.*").first);
}

}  // namespace
