#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class LinuxAudioPlayer;

// Categories an audio session may be given. On Linux they only record the choice.
inline constexpr const char* kCDAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* kCDAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* kCDAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* kCDAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

class LinuxAudioSessionDelegate
{
public:
    virtual ~LinuxAudioSessionDelegate() = default;
    virtual void beginInterruption() {}
    virtual void endInterruption() {}
};

// The application's audio session. On a desktop nothing else claims the sound output, so the
// session can always be activated and no other audio counts as playing; what interrupts it is
// the loss of an output device that the audio objects use. The session hears of that by polling
// the devices it watches.
class LinuxAudioSession
{
public:
    static LinuxAudioSession* sharedInstance();

    // Not owned; told of interruptions before the players.
    void setDelegate(LinuxAudioSessionDelegate* delegate);
    LinuxAudioSessionDelegate* delegate();

    // Activation fails while a watched device is lost and cannot be reopened.
    bool setActive(bool active);
    bool isActive();
    bool setCategory(const std::string& category);
    std::string category();
    bool isOtherAudioPlaying() const { return false; }
    // The name of the first connected device watched, empty when there is none.
    std::string currentRoute();

    // Output devices (ALCdevice*) whose loss interrupts the session. Any thread.
    void watchDevice(void* device);
    void unwatchDevice(void* device);
    // Players are paused when an interruption begins and told when it ends. Any thread.
    void addPlayer(LinuxAudioPlayer* player);
    void removePlayer(LinuxAudioPlayer* player);

    // Main thread. Begins an interruption once a watched device is lost; ends it once every
    // watched device is back (reopened where the OpenAL library can).
    void poll();
    // Main thread: the interruption as the system would report it.
    void beginInterruption();
    void endInterruption();
    bool isInterrupted();

    // Waits before an activation is tried again. Tests replace the wait, and the activation
    // test, so that they never sleep nor need a device that goes away.
    void sleep(double seconds);
    void setSleepHandler(std::function<void(double)> handler);
    void setActivationHandler(std::function<bool(bool)> handler);

private:
    bool devicesConnected(bool tryReopen);
    void changeInterruption(bool begins);

    std::mutex mutex_;
    LinuxAudioSessionDelegate* delegate_ = nullptr;
    std::vector<void*> devices_;
    std::vector<LinuxAudioPlayer*> players_;
    std::string category_ = kCDAudioSessionCategorySoloAmbient;
    std::function<void(double)> sleepHandler_;
    std::function<bool(bool)> activationHandler_;
    bool active_ = false;
    bool interrupted_ = false;
    bool lostDevice_ = false;
    int pollsSinceReopen_ = 0;
};
