#include "support/RunCasesForked.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// '*' any run of characters, '?' one character.
bool globMatches(const char* pattern, const char* name)
{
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
        if (!pattern.empty() && globMatches(pattern.c_str(), name.c_str())) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

struct RunningSuite
{
    pid_t pid;
    int output;
    std::string name;
    std::vector<std::string> cases;
    Clock::time_point start;
    bool timedOut = false;
};

std::string readAll(int fd)
{
    std::string text;
    if (lseek(fd, 0, SEEK_SET) != 0) return text;
    char buffer[65536];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    return text;
}

// The lines a child writes after each of its cases.
constexpr const char* kPassedLine = "forked case passed: ";
constexpr const char* kSkippedLine = "forked case skipped: ";
constexpr const char* kFailedLine = "forked case failed: ";

bool logHasLine(const std::string& log, const char* kind, const std::string& name)
{
    const std::string line = std::string(kind) + name + "\n";
    return log.compare(0, line.size(), line) == 0 || log.find("\n" + line) != std::string::npos;
}

// In the child: the suite's cases from last to first, each through the test framework's own run
// with a filter of its name and an alarm of the case time-out, whose default action ends the child.
[[noreturn]] void runSuiteInChild(const std::vector<std::string>& cases, int timeoutSeconds)
{
    int status = 0;
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        GTEST_FLAG_SET(filter, *it);
        alarm(static_cast<unsigned>(timeoutSeconds));
        const int result = RUN_ALL_TESTS();
        alarm(0);
        const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
        const char* kind = kPassedLine;
        if (result != 0 || tests.failed_test_count() > 0 || tests.test_to_run_count() != 1) {
            kind = kFailedLine;
            status = 1;
        } else if (tests.skipped_test_count() > 0) {
            kind = kSkippedLine;
        }
        std::printf("%s%s\n", kind, it->c_str());
        std::fflush(stdout);
    }
    lookForLeaksNow();
    // Without the exit handlers: unloading the libraries and unregistering the sanitizers' globals
    // cost a short suite about a fifth of its time, and the one-process runs go through them anyway.
    std::fflush(nullptr);
    _exit(status);
}

size_t threadCount()
{
    std::error_code error;
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++count;
    }
    return count;
}

}  // namespace

bool caseMatchesFilter(const std::string& fullName, const std::string& filter)
{
    const size_t dash = filter.find('-');
    const std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    return matchesAny(fullName, positive.empty() ? std::string("*") : positive) &&
           !matchesAny(fullName, negative);
}

void lookForLeaksNow()
{
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
}

int runCasesForked(int jobs, int timeoutSeconds)
{
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool withDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
    // The selected cases by suite, in the framework's order.
    std::vector<std::pair<std::string, std::vector<std::string>>> suites;
    size_t caseCount = 0;
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    for (int s = 0; s < tests.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *tests.GetTestSuite(s);
        std::vector<std::string> cases;
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string name = std::string(suite.name()) + "." + info.name();
            const bool disabled = std::strncmp(suite.name(), "DISABLED_", 9) == 0 ||
                                  std::strncmp(info.name(), "DISABLED_", 9) == 0;
            if ((withDisabled || !disabled) && caseMatchesFilter(name, filter)) cases.push_back(name);
        }
        caseCount += cases.size();
        if (!cases.empty()) suites.emplace_back(suite.name(), std::move(cases));
    }
    // A thread would not be copied into the children, and whatever it held locked would stay locked
    // there; nothing may run before the cases.
    if (threadCount() != 1) {
        std::fprintf(stderr, "forked suites: the process started threads before the first case\n");
        return 1;
    }

    // Children's ends arrive as SIGCHLD, waited for with a time-out so that overruns are seen.
    sigset_t childSignal;
    sigset_t previousMask;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, &previousMask);
    std::fflush(nullptr);

    const Clock::time_point begin = Clock::now();
    std::vector<RunningSuite> running;
    std::vector<std::string> failed;
    // Each suite's time, for the slowest ones at the end: where the run's time goes.
    std::vector<std::pair<double, std::string>> times;
    size_t skipped = 0;
    size_t next = 0;
    while (next < suites.size() || !running.empty()) {
        while (next < suites.size() && running.size() < static_cast<size_t>(std::max(jobs, 1))) {
            const auto& [name, cases] = suites[next++];
            const int output = memfd_create("suite-output", MFD_CLOEXEC);
            const pid_t pid = output < 0 ? -1 : fork();
            if (pid == 0) {
                // The suite, its own process group (so that a time-out ends what it started too)
                // and its output in the file the parent reads.
                setpgid(0, 0);
                sigprocmask(SIG_SETMASK, &previousMask, nullptr);
                dup2(output, STDOUT_FILENO);
                dup2(output, STDERR_FILENO);
                // With a standard stream closed in the parent, the file may have taken its number.
                if (output > STDERR_FILENO) close(output);
                for (const RunningSuite& other : running) close(other.output);
                runSuiteInChild(cases, timeoutSeconds);
            }
            if (pid < 0) {
                std::fprintf(stderr, "forked suites: cannot start %s: %s\n", name.c_str(),
                             std::strerror(errno));
                if (output >= 0) close(output);
                failed.insert(failed.end(), cases.begin(), cases.end());
                continue;
            }
            setpgid(pid, pid);
            running.push_back({pid, output, name, cases, Clock::now()});
        }

        timespec wait{0, 200 * 1000 * 1000};
        sigtimedwait(&childSignal, nullptr, &wait);
        int status = 0;
        siginfo_t info{};
        while (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid > 0) {
            const pid_t ended = info.si_pid;
            // A child killed by its case's alarm leaves what the case started; its group goes too,
            // while the unreaped child still holds the group's number.
            if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED) kill(-ended, SIGKILL);
            if (waitpid(ended, &status, 0) != ended) break;
            info = siginfo_t{};
            auto it = std::find_if(running.begin(), running.end(),
                                   [ended](const RunningSuite& c) { return c.pid == ended; });
            if (it == running.end()) continue;
            const double seconds = std::chrono::duration<double>(Clock::now() - it->start).count();
            times.emplace_back(seconds, it->name);
            const std::string log = readAll(it->output);
            close(it->output);
            // A case without its line failed, or was not reached after one that ended the child.
            std::vector<std::string> suiteFailures;
            for (const std::string& name : it->cases) {
                if (logHasLine(log, kSkippedLine, name)) {
                    ++skipped;
                } else if (!logHasLine(log, kPassedLine, name)) {
                    suiteFailures.push_back(name);
                }
            }
            const bool exited = !it->timedOut && WIFEXITED(status);
            if (exited && WEXITSTATUS(status) != 0 && suiteFailures.empty()) suiteFailures = it->cases;
            if (!suiteFailures.empty()) {
                std::string reason;
                if (it->timedOut || (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)) {
                    reason = "a case killed after " + std::to_string(timeoutSeconds) + " s";
                } else if (WIFSIGNALED(status)) {
                    reason = std::string("signal ") + strsignal(WTERMSIG(status));
                } else {
                    reason = "exit " + std::to_string(WEXITSTATUS(status));
                }
                std::printf("==== %s failed (%s, %.1f s):\n%s\n", it->name.c_str(), reason.c_str(), seconds,
                            log.c_str());
                std::fflush(stdout);
                failed.insert(failed.end(), suiteFailures.begin(), suiteFailures.end());
            }
            running.erase(it);
        }
        // The child's alarms time each case; this only catches a child that ignored its alarm.
        const Clock::time_point now = Clock::now();
        for (RunningSuite& c : running) {
            const auto limit = std::chrono::seconds(timeoutSeconds) * static_cast<long>(c.cases.size() + 1);
            if (!c.timedOut && now - c.start > limit) {
                c.timedOut = true;
                kill(-c.pid, SIGKILL);
                kill(c.pid, SIGKILL);
            }
        }
    }
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);

    const double total = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("%zu cases in %zu suites, each suite in a process of its own: %zu passed (%zu skipped), "
                "%zu failed, %.1f s\n",
                caseCount, suites.size(), caseCount - failed.size(), skipped, failed.size(), total);
    std::sort(times.begin(), times.end(), std::greater<>());
    times.resize(std::min<size_t>(times.size(), 10));
    std::printf("slowest suites:");
    for (const auto& [seconds, name] : times) std::printf(" %s %.1f s,", name.c_str(), seconds);
    std::printf("\n");
    for (const std::string& name : failed) std::printf("  FAILED %s\n", name.c_str());
    std::fflush(stdout);
    return failed.empty() && caseCount > 0 ? 0 : 1;
}
