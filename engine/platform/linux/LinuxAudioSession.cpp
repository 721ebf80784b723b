/*
 * Tracks the watched output devices and the registered players, and turns the loss and return of a
 * device into interruption events. A poll that finds a device gone marks it lost and begins the
 * interruption; later polls try to reopen it at intervals and end the interruption once all
 * watched devices are connected. One mutex guards the shared state, but it is released before
 * handlers, delegates, players or the device layer are called, because those calls may come back
 * into the session.
 */
#include "platform/linux/LinuxAudioSession.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/linux/LinuxAudioDevice.h"
#include "platform/linux/LinuxAudioPlayer.h"

namespace {

// A lost device is tried again about once a second of screen refreshes, not on every one.
constexpr int kPollsBetweenReopens = 60;

}  // namespace

LinuxAudioSession* LinuxAudioSession::sharedInstance()
{
    static LinuxAudioSession session;
    return &session;
}

void LinuxAudioSession::setDelegate(LinuxAudioSessionDelegate* delegate)
{
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = delegate;
}

LinuxAudioSessionDelegate* LinuxAudioSession::delegate()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return delegate_;
}

bool LinuxAudioSession::setActive(bool active)
{
    std::function<bool(bool)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handler = activationHandler_;
    }
    // Without a handler, deactivating succeeds without looking at the devices, while activating
    // also tries to reopen lost ones. With no device watched, activation succeeds. A refused
    // request leaves active_ as it was.
    const bool ok = handler ? handler(active) : (!active || devicesConnected(true));
    if (ok) {
        std::lock_guard<std::mutex> lock(mutex_);
        active_ = active;
    }
    return ok;
}

bool LinuxAudioSession::isActive()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

bool LinuxAudioSession::setCategory(const std::string& category)
{
    std::lock_guard<std::mutex> lock(mutex_);
    category_ = category;
    return true;
}

std::string LinuxAudioSession::category()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return category_;
}

std::string LinuxAudioSession::currentRoute()
{
    std::vector<void*> devices;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        devices = devices_;
    }
    for (void* device : devices) {
        if (LinuxAudioDevice::isConnected(device)) return LinuxAudioDevice::name(device);
    }
    return "";
}

void LinuxAudioSession::watchDevice(void* device)
{
    if (!device) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A device is listed once however often it is watched, so a single unwatchDevice drops it.
    if (std::find(devices_.begin(), devices_.end(), device) == devices_.end()) devices_.push_back(device);
}

// The player output calls this before closing its device, so that a later poll does not pick up a
// closed handle.
void LinuxAudioSession::unwatchDevice(void* device)
{
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

void LinuxAudioSession::addPlayer(LinuxAudioPlayer* player)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(players_.begin(), players_.end(), player) == players_.end()) players_.push_back(player);
}

void LinuxAudioSession::removePlayer(LinuxAudioPlayer* player)
{
    std::lock_guard<std::mutex> lock(mutex_);
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

bool LinuxAudioSession::devicesConnected(bool tryReopen)
{
    std::vector<void*> devices;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        devices = devices_;
    }
    for (void* device : devices) {
        if (LinuxAudioDevice::isConnected(device)) continue;
        // Stops at the first device that stays lost; those after it are neither checked nor
        // reopened in this pass.
        if (!tryReopen || !LinuxAudioDevice::reopen(device)) return false;
    }
    return true;
}

void LinuxAudioSession::poll()
{
    bool interrupted = false;
    bool lost = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interrupted = interrupted_;
        lost = lostDevice_;
    }
    if (!interrupted) {
        if (!devicesConnected(false)) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lostDevice_ = true;
                pollsSinceReopen_ = 0;
            }
            beginInterruption();
        }
        return;
    }
    // An interruption begun through beginInterruption without a lost device is left alone here and
    // lasts until endInterruption is called.
    if (!lost) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The count starts at 0 on the poll that noticed the loss: the next 59 polls return here
        // and the 60th tries to reopen. A failed try waits another 60.
        if (++pollsSinceReopen_ < kPollsBetweenReopens) return;
        pollsSinceReopen_ = 0;
    }
    if (devicesConnected(true)) endInterruption();
}

void LinuxAudioSession::beginInterruption()
{
    changeInterruption(true);
}

void LinuxAudioSession::endInterruption()
{
    changeInterruption(false);
}

void LinuxAudioSession::changeInterruption(bool begins)
{
    LinuxAudioSessionDelegate* delegate = nullptr;
    std::vector<LinuxAudioPlayer*> players;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Makes a repeated begin or end harmless. The flag changes before anyone is told, so a
        // callback asking for the same change again returns here.
        if (interrupted_ == begins) return;
        interrupted_ = begins;
        if (!begins) lostDevice_ = false;
        delegate = delegate_;
        // The loop walks a copy because callbacks may add or remove players; one added meanwhile
        // is not told of this change.
        players = players_;
    }
    if (delegate) {
        if (begins) {
            delegate->beginInterruption();
        } else {
            delegate->endInterruption();
        }
    }
    for (LinuxAudioPlayer* player : players) {
        {
            // A callback may have destroyed a player further down the list.
            std::lock_guard<std::mutex> lock(mutex_);
            if (std::find(players_.begin(), players_.end(), player) == players_.end()) continue;
        }
        if (begins) {
            player->interruptionBegan();
        } else {
            player->interruptionEnded();
        }
    }
}

bool LinuxAudioSession::isInterrupted()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return interrupted_;
}

void LinuxAudioSession::sleep(double seconds)
{
    std::function<void(double)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handler = sleepHandler_;
    }
    if (handler) {
        handler(seconds);
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

void LinuxAudioSession::setSleepHandler(std::function<void(double)> handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    sleepHandler_ = std::move(handler);
}

void LinuxAudioSession::setActivationHandler(std::function<bool(bool)> handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    activationHandler_ = std::move(handler);
}
