#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/RunCasesForked.h"

namespace {

TEST(RunCasesForkedTest, FilterReadsLikeTheTestFramework)
{
    struct Case
    {
        const char* name;
        const char* filter;
        bool selected;
    };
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

// Cases for the runner to run in its children; skipped unless this test asks for them.
bool probing()
{
    return std::getenv("BRENNMAR_FORK_PROBE") != nullptr;
}

int stateLeftBehind = 0;

TEST(ForkProbePass, Passes)
{
    if (!probing()) GTEST_SKIP();
    std::puts("output of a passing case");
}

TEST(ForkProbePass, PassesToo)
{
    if (!probing()) GTEST_SKIP();
}

TEST(ForkProbeFail, Fails)
{
    if (!probing()) GTEST_SKIP();
    ADD_FAILURE() << "what the failing case said";
}

TEST(ForkProbeFail, PassesBesideAFailure)
{
    if (!probing()) GTEST_SKIP();
}

// Declared first, so run last in its suite: the case before it has passed by then.
TEST(ForkProbeCrash, Crashes)
{
    if (!probing()) GTEST_SKIP();
    std::fflush(nullptr);
    std::abort();
}

TEST(ForkProbeCrash, PassesBeforeTheCrash)
{
    if (!probing()) GTEST_SKIP();
}

// It starts a process of its own first, which its time-out must end too.
TEST(ForkProbeHang, Hangs)
{
    if (!probing()) GTEST_SKIP();
    const pid_t helper = fork();
    if (helper == 0) {
        sleep(60);
        _exit(0);
    }
    std::printf("started helper %d\n", static_cast<int>(helper));
    std::fflush(nullptr);
    sleep(60);
}

TEST(ForkProbeState, LeavesState)
{
    if (!probing()) GTEST_SKIP();
    stateLeftBehind |= 4;
}

// A suite runs from its last case to its first, with nothing of other suites.
TEST(ForkProbeOrder, First)
{
    if (!probing()) GTEST_SKIP();
    EXPECT_EQ(2, stateLeftBehind);
    stateLeftBehind |= 1;
}

TEST(ForkProbeOrder, Second)
{
    if (!probing()) GTEST_SKIP();
    EXPECT_EQ(0, stateLeftBehind);
    stateLeftBehind |= 2;
}

// This test binary run in the forked mode over the probe cases: its exit status and output.
// The time-out is generous but for the hanging probe: on a loaded machine a sanitizer build's
// child can take seconds just to start and end.
std::pair<int, std::string> runProbes(const std::string& filter, int timeoutSeconds = 120)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {-1, ""};
    const std::string command = "BRENNMAR_FORK_PROBE=1 '" + std::string(self, static_cast<size_t>(length)) +
                                "' --fork_each_suite=2 --case_timeout=" + std::to_string(timeoutSeconds) +
                                " '--gtest_filter=" + filter + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(RunCasesForkedTest, EachFailureIsReportedWithItsOutputAndFailsTheRun)
{
    const auto [status, output] = runProbes("ForkProbe*.*-*.Hangs");
    EXPECT_EQ(1, status) << output;
    EXPECT_NE(std::string::npos, output.find("==== ForkProbeFail failed (exit 1")) << output;
    EXPECT_NE(std::string::npos, output.find("what the failing case said")) << output;
    EXPECT_NE(std::string::npos, output.find("==== ForkProbeCrash failed (signal Aborted")) << output;
    EXPECT_NE(std::string::npos, output.find("9 cases in 5 suites, each suite in a process of its own: "
                                             "7 passed (0 skipped), 2 failed"))
        << output;
    // The failed cases are named, and only they: a failure or a crash does not take the cases
    // run before it in its suite along.
    EXPECT_NE(std::string::npos, output.find("  FAILED ForkProbeFail.Fails\n")) << output;
    EXPECT_NE(std::string::npos, output.find("  FAILED ForkProbeCrash.Crashes\n")) << output;
    EXPECT_EQ(std::string::npos, output.find("FAILED ForkProbeFail.PassesBesideAFailure")) << output;
    EXPECT_EQ(std::string::npos, output.find("FAILED ForkProbeCrash.PassesBeforeTheCrash")) << output;
    // Passing suites stay quiet, and each starts from the state before any case ran.
    EXPECT_EQ(std::string::npos, output.find("output of a passing case")) << output;
    EXPECT_EQ(std::string::npos, output.find("ForkProbePass failed")) << output;
    EXPECT_EQ(std::string::npos, output.find("ForkProbeOrder failed")) << output;
}

TEST(RunCasesForkedTest, ACaseOverItsTimeIsKilledAndFailsTheRun)
{
    const auto [status, output] = runProbes("ForkProbeHang.Hangs", 1);
    EXPECT_EQ(1, status) << output;
    EXPECT_NE(std::string::npos, output.find("==== ForkProbeHang failed (a case killed after 1 s")) << output;
    EXPECT_NE(std::string::npos, output.find("FAILED ForkProbeHang.Hangs")) << output;

    const size_t at = output.find("started helper ");
    ASSERT_NE(std::string::npos, at) << output;
    const pid_t helper = static_cast<pid_t>(std::atoi(output.c_str() + at + 15));
    ASSERT_GT(helper, 0);
    // Killed with the case; its new parent reaps it soon after.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = kill(helper, 0) != 0;
        if (!gone) usleep(10 * 1000);
    }
    EXPECT_TRUE(gone) << "the helper " << helper << " outlived its case";
}

TEST(RunCasesForkedTest, PassingCasesPassTheRunAndTheFilterChoosesThem)
{
    const auto [status, output] = runProbes("ForkProbe*.*-*.Fails:*.Crashes:*.Hangs");
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("7 cases in 5 suites, each suite in a process of its own: "
                                             "7 passed (0 skipped), 0 failed"))
        << output;

    // A filter that selects nothing is a mistake, not a pass.
    EXPECT_EQ(1, runProbes("NoSuchSuite.*").first);
}

}  // namespace
