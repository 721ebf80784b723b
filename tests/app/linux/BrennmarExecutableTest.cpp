#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The environment of a new user: our own home, no folders or resource root of our own, no display
// and no sound card.
std::vector<std::string> newUserEnvironment(const std::string& home)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name == "HOME" || name.rfind("XDG_", 0) == 0 || name == "BRENNMAR_RESOURCES" ||
            name == "SDL_VIDEODRIVER" || name == "ALSOFT_DRIVERS")
            continue;
        variables.push_back(variable);
    }
    variables.push_back("HOME=" + home);
    variables.push_back("SDL_VIDEODRIVER=offscreen");
    variables.push_back("ALSOFT_DRIVERS=null");
    return variables;
}

// Reads what is available on the descriptor into text, waiting at most until the deadline;
// false at end of file.
bool readSome(int fd, std::string& text, Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd entry{fd, POLLIN, 0};
    if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, static_cast<size_t>(n));
    return true;
}

class Process
{
public:
    Process(const std::string& path, const std::vector<std::string>& environment)
    {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<char*> envp;
        for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }

    ~Process()
    {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
        if (m_err >= 0) close(m_err);
    }

    bool started() const { return m_pid > 0; }

    // Reads standard output until the text appears or the time is up.
    bool waitForOutput(const std::string& text, std::chrono::seconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (out.find(text) == std::string::npos && Clock::now() < deadline) {
            if (!readSome(m_out, out, deadline)) break;
        }
        return out.find(text) != std::string::npos;
    }

    void signal(int number) { kill(m_pid, number); }

    // Collects both streams to their end and the exit status; -1 on time-out.
    int wait(std::chrono::seconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        bool outOpen = true;
        bool errOpen = true;
        while ((outOpen || errOpen) && Clock::now() < deadline) {
            if (outOpen) outOpen = readSome(m_out, out, Clock::now() + std::chrono::milliseconds(20));
            if (errOpen) errOpen = readSome(m_err, err, Clock::now() + std::chrono::milliseconds(20));
        }
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return status;
            }
            usleep(10000);
        }
        return -1;
    }

    std::string out;
    std::string err;

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_reaped = false;
};

}  // namespace

TEST(BrennmarExecutableTest, StartsForANewUserAndEndsCleanlyOnSigterm)
{
    TemporaryFolder home;
    Process brennmar(BRENNMAR_EXECUTABLE, newUserEnvironment(home.path()));
    ASSERT_TRUE(brennmar.started());
    ASSERT_TRUE(brennmar.waitForOutput("Engine: brennmar started", std::chrono::seconds(120))) << brennmar.out;
    // The settings came from the resources beside the executable.
    EXPECT_EQ(brennmar.out.find("failed to init"), std::string::npos) << brennmar.out;

    brennmar.signal(SIGTERM);
    const int status = brennmar.wait(std::chrono::seconds(120));
    ASSERT_NE(status, -1) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << brennmar.err;
    EXPECT_NE(brennmar.out.find("Engine: brennmar stopped"), std::string::npos) << brennmar.out;
    EXPECT_EQ(brennmar.err.find("LeakSanitizer"), std::string::npos) << brennmar.err;
    EXPECT_EQ(brennmar.err.find("runtime error"), std::string::npos) << brennmar.err;
    // Its writable folder is the user's data folder.
    EXPECT_TRUE(TemporaryFolder::exists(home.file(".local/share/brennmar/push_registration_id")));
}
