/*
 * Passes save jobs from the callers to one worker thread through a single pending slot guarded by
 * a mutex. write fills the slot and starts a thread if none is running; run empties the slot, does
 * the disk work unlocked and looks again before it ends. A failure is remembered until wait
 * collects it.
 */
#include "model/account/AccountFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/CCLog.h"

namespace {

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file holds passwords: it is made owner-only and appears whole or not at all.
bool replaceFile(const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // The bytes are synced before the rename, so the final name is not given to contents that have
    // yet to reach the disk.
    bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is closed even after an earlier
    // step failed.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace

AccountFileWriter::~AccountFileWriter()
{
    // Destroying a std::thread that is still joinable would terminate the process.
    wait();
}

void AccountFileWriter::write(const std::string& folder, const std::string& name, std::string bytes)
{
    std::unique_lock lock(m_mutex);
    m_pending = Job{folder, folder + name, std::move(bytes)};
    // A running worker checks the slot under the mutex before it stops, so it will pick this job
    // up.
    if (m_running) return;
    joinIdleThread();
    m_running = true;
    m_thread = std::thread(&AccountFileWriter::run, this);
}

bool AccountFileWriter::wait()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_running; });
    joinIdleThread();
    return !std::exchange(m_failed, false);
}

// Called with the mutex held and the thread no longer running: it touches nothing after it said so.
void AccountFileWriter::joinIdleThread()
{
    if (m_thread.joinable()) m_thread.join();
}

void AccountFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    while (m_pending.has_value()) {
        Job job = std::move(*m_pending);
        m_pending.reset();
        lock.unlock();
        const bool ok = replaceFile(job.path, job.bytes);
        if (!ok) CCLog("cannot save the accounts in %s", job.folder.c_str());
        lock.lock();
        if (!ok) m_failed = true;
    }
    m_running = false;
    m_idle.notify_all();
}
