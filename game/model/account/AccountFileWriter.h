#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Writes the accounts file off the caller's thread: a save made in a frame costs the frame no
// disk time. Writes happen one at a time in the order asked; a write asked while an earlier one
// still waits to start takes its place, so the file always ends with the newest bytes, never an
// older save over a newer one. The thread lives while there is something to write and is joined
// by the next write, by wait() and at the latest by the destructor.
class AccountFileWriter
{
public:
    AccountFileWriter() = default;
    AccountFileWriter(const AccountFileWriter&) = delete;
    AccountFileWriter& operator=(const AccountFileWriter&) = delete;
    ~AccountFileWriter();

    // Replaces the file at folder + name with these bytes (owner-only, whole or not at all). A
    // failure is logged ("cannot save the accounts in FOLDER") and the old file stays.
    void write(const std::string& folder, const std::string& name, std::string bytes);
    // Returns once every write asked so far has ended; false when one of them failed since the
    // last wait.
    bool wait();

private:
    struct Job
    {
        std::string folder;
        std::string path;
        std::string bytes;
    };

    void run();
    void joinIdleThread();

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::thread m_thread;
    // Guarded by m_mutex.
    std::optional<Job> m_pending;
    bool m_running = false;
    bool m_failed = false;
};
