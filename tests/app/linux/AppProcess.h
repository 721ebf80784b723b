#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace app_process {

using Clock = std::chrono::steady_clock;

// The current environment without the named variables (and those starting with a prefix ending in
// '_'), followed by the extra ones.
inline std::vector<std::string> environmentWithout(const std::vector<std::string>& dropped,
                                                   const std::vector<std::string>& extra)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool drop = false;
        for (const std::string& d : dropped)
            drop = drop || name == d || (!d.empty() && d.back() == '_' && name.rfind(d, 0) == 0);
        if (!drop) variables.push_back(variable);
    }
    variables.insert(variables.end(), extra.begin(), extra.end());
    return variables;
}

// The full path of a program found on PATH, empty when there is none.
inline std::string findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// A child process with its standard output and error read into strings.
class Process
{
public:
    Process(const std::string& path, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, const std::string& folder = "")
    {
        int out[2];
        int err[2];
        if (pipe(out) != 0) return;
        if (pipe(err) != 0) {
            close(out[0]);
            close(out[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::vector<char*> envp;
        for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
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

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Reads standard output (or error) until the text appears or the time is up. Both streams are
    // read meanwhile, so that a child writing much to the other one never blocks on it.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout) { return waitFor(out, text, timeout); }
    // The same for text written to standard output at or after the offset.
    bool waitForOutputAfter(size_t from, const std::string& text, std::chrono::milliseconds timeout)
    {
        return waitFor(out, text, timeout, from);
    }
    bool waitForError(const std::string& text, std::chrono::milliseconds timeout) { return waitFor(err, text, timeout); }

    // Reads all that the streams hold, waiting at most the time given for the first bytes.
    void poll(std::chrono::milliseconds timeout)
    {
        size_t before = out.size() + err.size();
        readStreams(Clock::now() + timeout);
        while (out.size() + err.size() != before) {
            before = out.size() + err.size();
            readStreams(Clock::now() + std::chrono::milliseconds(1));
        }
    }

    // Never without a child: kill(-1, ...) would reach every process the user owns.
    void signal(int number)
    {
        if (m_pid > 0) kill(m_pid, number);
    }

    // Collects both streams to their end and the exit status; -1 on time-out.
    int wait(std::chrono::seconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (readStreams(deadline) && Clock::now() < deadline) {
        }
        // A grandchild may hold the streams open after the child ended: the child's status decides.
        int status = 0;
        do {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return status;
            }
            usleep(10000);
        } while (Clock::now() < deadline);
        return -1;
    }

    std::string out;
    std::string err;

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_reaped = false;
    bool m_outOpen = true;
    bool m_errOpen = true;

    bool waitFor(const std::string& stream, const std::string& text, std::chrono::milliseconds timeout,
                 size_t from = 0)
    {
        const auto deadline = Clock::now() + timeout;
        while (stream.find(text, from) == std::string::npos && Clock::now() < deadline) {
            if (!readStreams(deadline)) break;
        }
        return stream.find(text, from) != std::string::npos;
    }

    // Reads what either stream has, waiting at most until the deadline; false once both ended.
    bool readStreams(Clock::time_point deadline)
    {
        pollfd entries[2] = {{m_outOpen ? m_out : -1, POLLIN, 0}, {m_errOpen ? m_err : -1, POLLIN, 0}};
        if (!m_outOpen && !m_errOpen) return false;
        // Rounded up: a deadline less than a millisecond away still looks once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (::poll(entries, 2, static_cast<int>(std::max<long long>(left, 0))) <= 0) return true;
        bool* open[2] = {&m_outOpen, &m_errOpen};
        std::string* text[2] = {&out, &err};
        for (int i = 0; i < 2; ++i) {
            if (entries[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(entries[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                *open[i] = false;
            } else {
                text[i]->append(buffer, static_cast<size_t>(n));
            }
        }
        return m_outOpen || m_errOpen;
    }
};

// Counts the times the text occurs.
inline size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace app_process
