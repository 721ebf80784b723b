/*
 * Gives the desktop client a lasting registration id. The setup call takes the id from the
 * folder's file when its content is well formed, otherwise makes a new one and tries to store it,
 * and then queues the two notifications. The id is in place before anything is queued, so
 * observers can read it as soon as they are told.
 */
#include "framework/PushClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <utility>

#include "core/CCLog.h"
#include "framework/MainThreadQueue.h"
#include "platform/linux/CCPlatformNotificationCenter.h"

namespace {

// Exact length and lower case only: 32 digits with one "A" among them are refused, and the caller
// makes a new id.
bool isRegistrationId(const std::string& text)
{
    if (text.size() != PushClient::kRegistrationIdLength) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string makeRegistrationId()
{
    std::random_device device;
    // Both ends are included, so the draws 0 to 15 match the sixteen characters they index.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (size_t i = 0; i < PushClient::kRegistrationIdLength; ++i) id += "0123456789abcdef"[digit(device)];
    return id;
}

}  // namespace

PushClient::PushClient(std::string folder, MainThreadQueue& queue) : m_folder(std::move(folder)), m_queue(queue) {}

void PushClient::registerForRemoteNotificationTypes(int types)
{
    m_types = types;
}

void PushClient::setup()
{
    m_registrationId = readOrMakeRegistrationId();
    m_setUp = true;
    // The lambda captures nothing, so it does not depend on this client still existing at the
    // drain.
    m_queue.post([] {
        CCPlatformNotificationCenter::defaultCenter()->postNotification(kPushNetworkDidLoginNotification);
        CCPlatformNotificationCenter::defaultCenter()->postNotification(kPushNetworkDidSetupNotification);
    });
}

std::string PushClient::readOrMakeRegistrationId()
{
    const std::string path = m_folder + kRegistrationIdFile;
    {
        std::ifstream in(path, std::ios::binary);
        // One id and a newline at most; anything longer or different is made again.
        char buffer[kRegistrationIdLength + 2] = {};
        // The buffer has room for 34 bytes, one more than an id with its newline. A longer file
        // fills it, and even after a newline is stripped 33 characters remain, which fails the
        // length check.
        in.read(buffer, sizeof buffer);
        std::string stored(buffer, static_cast<size_t>(in.gcount()));
        if (!stored.empty() && stored.back() == '\n') stored.pop_back();
        if (isRegistrationId(stored)) {
            // The server takes the id as the platform account's secret: the file is the owner's only,
            // also when an older client left it readable to others.
            ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
            return stored;
        }
    }
    std::string id = makeRegistrationId();
    // The new id is written beside the real file and renamed over it, so a reader meets the old
    // file or the whole new one, not a half-written line. A leftover from an interrupted run is
    // unlinked first, since O_EXCL would fail on it.
    const std::string temporary = path + ".tmp";
    const std::string line = id + '\n';
    ::unlink(temporary.c_str());
    // O_EXCL ensures the file is created here, so the owner-only mode applies; an existing file
    // would have kept its own.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) ::close(fd);
    if (!written) {
        CCLog("cannot keep the push registration id in %s", m_folder.c_str());
        // The id still serves this run, but the next setup finds no valid file and makes a
        // different one.
        return id;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        CCLog("cannot keep the push registration id in %s", m_folder.c_str());
    return id;
}
