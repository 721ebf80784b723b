/*
 * Opens, closes and inspects OpenAL devices, either the default output or loopback devices that
 * mix into memory. The default output is probed once, on a queue thread through probeOutput or on
 * the first thread that opens a device, and the answer is shared under the probe's mutex. A device
 * the probe managed to open is kept as a spare and goes to the next openDevice call. Loopback
 * devices are kept in a list of their own, which decides how a device is closed, given a context
 * and rendered.
 */
#include "platform/linux/LinuxAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/linux/CCOperationQueue.h"

namespace {

// Not declared by older OpenAL headers; looked up at run time.
using ReopenDeviceFunction = ALCboolean(ALC_APIENTRY*)(ALCdevice*, const ALCchar*, const ALCint*);

std::atomic<bool> g_useLoopback{false};
// Output devices of the sound library opened and not yet closed.
std::atomic<int> g_openOutputs{0};

std::mutex& loopbackMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<ALCdevice*>& loopbackDevices()
{
    static std::vector<ALCdevice*> devices;
    return devices;
}

// Asks the list and not g_useLoopback, since the flag may have changed after the device was
// opened.
bool isLoopback(ALCdevice* device)
{
    std::lock_guard<std::mutex> lock(loopbackMutex());
    auto& devices = loopbackDevices();
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

void* openDefaultOutput()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device != nullptr) ++g_openOutputs;
    return device;
}

void closeDefaultOutput(void* device)
{
    if (device != nullptr && alcCloseDevice(static_cast<ALCdevice*>(device))) --g_openOutputs;
}

// What is known of the default output, asked once per process.
struct OutputProbe
{
    // Moves from kUnasked to kAsking and then to kPresent or kAbsent. Whoever sets kAsking must
    // see that askForOutput runs, or the waiters in openOutput never wake.
    enum State
    {
        kUnasked,
        kAsking,
        kPresent,
        kAbsent
    };

    std::mutex mutex;
    std::condition_variable answered;
    State state = kUnasked;
    // Opened by the probe and not yet handed out.
    void* spare = nullptr;
    LinuxAudioDevice::OutputOpener open = openDefaultOutput;
    LinuxAudioDevice::OutputCloser close = closeDefaultOutput;
};

// Never destroyed: the probing thread may still be waking its waiters while the process exits.
OutputProbe& outputProbe()
{
    static OutputProbe* const probe = new OutputProbe;
    return *probe;
}

// Runs on whichever thread set the state to kAsking.
void askForOutput()
{
    OutputProbe& probe = outputProbe();
    LinuxAudioDevice::OutputOpener open = nullptr;
    {
        std::lock_guard<std::mutex> lock(probe.mutex);
        open = probe.open;
    }
    // Called without the mutex, so a slow open does not block threads that only need to look at
    // the state.
    void* device = open();
    {
        std::lock_guard<std::mutex> lock(probe.mutex);
        probe.spare = device;
        probe.state = device != nullptr ? OutputProbe::kPresent : OutputProbe::kAbsent;
    }
    probe.answered.notify_all();
}

// The first caller probes on its own thread; callers that arrive during a probe wait for its
// answer. An absent output stays absent, so later calls return null without trying again until the
// probe is reset. Once the output is known to be present, one caller takes the spare and the
// others open a device themselves.
void* openOutput()
{
    OutputProbe& probe = outputProbe();
    std::unique_lock<std::mutex> lock(probe.mutex);
    if (probe.state == OutputProbe::kUnasked) {
        probe.state = OutputProbe::kAsking;
        lock.unlock();
        askForOutput();
        // Locked again because the wait below and the reads of state and spare need the mutex.
        lock.lock();
    }
    probe.answered.wait(lock, [&probe] { return probe.state != OutputProbe::kAsking; });
    if (probe.state == OutputProbe::kAbsent) return nullptr;
    if (probe.spare != nullptr) return std::exchange(probe.spare, nullptr);
    LinuxAudioDevice::OutputOpener open = probe.open;
    lock.unlock();
    return open();
}

}  // namespace

void LinuxAudioDevice::probeOutput()
{
    if (g_useLoopback) return;
    OutputProbe& probe = outputProbe();
    {
        std::lock_guard<std::mutex> lock(probe.mutex);
        if (probe.state != OutputProbe::kUnasked) return;
        // Set before the work is queued, so an openOutput call in between waits for this probe and
        // does not start a second one.
        probe.state = OutputProbe::kAsking;
    }
    // Kept for the life of the process, like the audio manager's.
    static CCOperationQueue* const queue = new CCOperationQueue;
    queue->addOperation(askForOutput);
}

void LinuxAudioDevice::setOutputForTesting(OutputOpener open, OutputCloser close)
{
    OutputProbe& probe = outputProbe();
    std::lock_guard<std::mutex> lock(probe.mutex);
    probe.open = open != nullptr ? open : openDefaultOutput;
    probe.close = close != nullptr ? close : closeDefaultOutput;
}

void LinuxAudioDevice::resetProbeForTesting()
{
    OutputProbe& probe = outputProbe();
    std::unique_lock<std::mutex> lock(probe.mutex);
    // A running probe has to finish first, or it would store its device and state over the reset.
    probe.answered.wait(lock, [&probe] { return probe.state != OutputProbe::kAsking; });
    if (probe.spare != nullptr) probe.close(std::exchange(probe.spare, nullptr));
    probe.state = OutputProbe::kUnasked;
}

void LinuxAudioDevice::setUseLoopback(bool loopback)
{
    g_useLoopback = loopback;
}

bool LinuxAudioDevice::usesLoopback()
{
    return g_useLoopback;
}

void* LinuxAudioDevice::openDevice()
{
    if (!g_useLoopback) return openOutput();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (device) {
        std::lock_guard<std::mutex> lock(loopbackMutex());
        loopbackDevices().push_back(device);
    }
    return device;
}

void LinuxAudioDevice::closeDevice(void* device)
{
    if (!device) return;
    auto* alDevice = static_cast<ALCdevice*>(device);
    bool loopback = false;
    {
        std::lock_guard<std::mutex> lock(loopbackMutex());
        auto& devices = loopbackDevices();
        // Taken off the list before the device is closed, so renderLoopback cannot pick up a dead
        // pointer. The removal also tells which kind it was: loopback devices were never added to
        // g_openOutputs and must not be subtracted.
        const auto kept = std::remove(devices.begin(), devices.end(), alDevice);
        loopback = kept != devices.end();
        devices.erase(kept, devices.end());
    }
    if (alcCloseDevice(alDevice) && !loopback) --g_openOutputs;
}

int LinuxAudioDevice::openOutputCount()
{
    return g_openOutputs;
}

void* LinuxAudioDevice::createContext(void* device, int mixerRate)
{
    if (!device) return nullptr;
    auto* alDevice = static_cast<ALCdevice*>(device);
    // Pairs of key and value ended by a single 0. A mixerRate of 48000 gives {ALC_FREQUENCY,
    // 48000, 0}; 0 or less leaves just the terminator, so OpenAL picks the rate. A loopback device
    // ignores mixerRate, as its render format has to be stated in full.
    std::vector<ALCint> attributes;
    if (isLoopback(alDevice)) {
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                      ALC_SHORT_SOFT,           ALC_FREQUENCY,   kLoopbackRate};
    } else if (mixerRate > 0) {
        attributes = {ALC_FREQUENCY, mixerRate};
    }
    attributes.push_back(0);
    return alcCreateContext(alDevice, attributes.data());
}

bool LinuxAudioDevice::isConnected(void* device)
{
    if (!device) return false;
    auto* alDevice = static_cast<ALCdevice*>(device);
    // Without the extension a lost device cannot be detected, so it counts as connected.
    if (!alcIsExtensionPresent(alDevice, "ALC_EXT_disconnect")) return true;
    ALCint connected = 1;
    alcGetIntegerv(alDevice, ALC_CONNECTED, 1, &connected);
    return connected != 0;
}

bool LinuxAudioDevice::reopen(void* device)
{
    if (!device) return false;
    auto* alDevice = static_cast<ALCdevice*>(device);
    if (isConnected(device)) return true;
    if (!alcIsExtensionPresent(alDevice, "ALC_SOFT_reopen_device")) return false;
    auto reopenDevice =
        reinterpret_cast<ReopenDeviceFunction>(alcGetProcAddress(alDevice, "alcReopenDeviceSOFT"));
    // The null name selects the default output and the null attributes ask for no particular
    // settings. Success is checked once more through isConnected, as the new output may be gone
    // already.
    return reopenDevice && reopenDevice(alDevice, nullptr, nullptr) && isConnected(device);
}

const char* LinuxAudioDevice::name(void* device)
{
    if (!device) return "";
    const ALCchar* text = alcGetString(static_cast<ALCdevice*>(device), ALC_DEVICE_SPECIFIER);
    return text ? text : "";
}

void LinuxAudioDevice::renderLoopback(int frames)
{
    if (frames <= 0) return;
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!render) return;
    // Two samples per frame, matching the stereo 16-bit format set in createContext: 512 frames
    // need 1024 samples. The devices share the buffer, each overwriting the last, and the mixed
    // sound is dropped on return.
    std::vector<ALshort> samples(static_cast<size_t>(frames) * 2);
    // Held while mixing so that no device closes under it.
    std::lock_guard<std::mutex> lock(loopbackMutex());
    for (ALCdevice* device : loopbackDevices()) render(device, samples.data(), frames);
}
