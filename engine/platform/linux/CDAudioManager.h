#pragma once

#include <string>
#include <vector>

#include "core/CCObject.h"
#include "core/audio/CDAudioInterruptProtocol.h"
#include "platform/linux/CDLongAudioSource.h"
#include "platform/linux/LinuxAudioSession.h"

class CDSoundEngine;
struct CCPlatformNotification;

typedef void (CCObject::*SEL_CallFunc)();

// Posted on the platform notification centre once the shared manager exists.
inline constexpr const char* kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";

// Audio modes: what the session is set to and whether music may play.
enum CDAudioManagerMode
{
    kCDAudioModeEffectsOnly = 0,
    kCDAudioModeEffectsAndMusic = 1,
    kCDAudioModeMusicUnlessOtherAudio = 2,
    kCDAudioModePlayback = 3,
    kCDAudioModePlayAndRecord = 4,
};

// What the manager's own handling of resigning active does to the long audio channels.
enum CDAudioManagerResignBehavior
{
    kCDResignBehaviorNothing = 0,
    kCDResignBehaviorStopAndResume = 1,
    kCDResignBehaviorStop = 2,
};

// The shared owner of the audio side: the effects engine, two long audio channels (0 is the
// background music), the session mode, the mute and enable switches, and recovery of the OpenAL
// context after an interruption. Main thread, except creation (see initAsynchronously).
class CDAudioManager : public CCObject,
                       public CDLongAudioSourceDelegate,
                       public CDAudioInterruptProtocol,
                       public LinuxAudioSessionDelegate
{
public:
    static constexpr int kChannelCount = 2;

    // The shared manager, created on first use in the configured mode (2 when none was).
    static CDAudioManager* sharedManager();
    // 0 not created, 1 being created in the background, 2 created.
    static int sharedManagerState();
    static void configure(int mode);
    // Creates the shared manager on a worker thread; kCDN_AudioManagerInitialised tells when.
    static void initAsynchronously(int mode);
    // Releases the shared manager; the next sharedManager makes a new one.
    static void end();
    // Tests: ends the shared manager and forgets the state and the configured mode, as in a
    // process that never made one, so that each test can watch the creation.
    static void resetForTesting();

    CDAudioManager() = default;
    ~CDAudioManager() override;
    bool init(int mode);

    void setMode(int mode);
    bool isOtherAudioPlaying();
    bool isDeviceMuted();
    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(const std::string& category);

    // Null for a channel that does not exist.
    CDLongAudioSource* audioSourceForChannel(int channel);
    CDLongAudioSource* audioSourceLoad(const char* filePath, int channel);

    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void rewindBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();

    bool mute() override { return _mute; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    // The listener is not retained.
    void setBackgroundMusicCompletionListener(CCObject* listener, SEL_CallFunc selector);
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) override;

    // With autoHandle, listens to the application's resign, become-active and terminate
    // notifications from then on.
    void setResignBehavior(int resignBehavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationWillResignActive(const CCPlatformNotification& notification);
    void applicationDidBecomeActive();
    void applicationDidBecomeActive(const CCPlatformNotification& notification);
    void applicationWillTerminate(const CCPlatformNotification& notification);

    // The audio session's interruptions.
    void beginInterruption() override;
    void endInterruption() override;
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();

    CDSoundEngine* soundEngine() const { return soundEngine_; }
    CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }

private:
    CDSoundEngine* soundEngine_ = nullptr;
    CDLongAudioSource* backgroundMusic_ = nullptr;
    std::vector<CDLongAudioSource*> audioSourceChannels;
    std::string _audioSessionCategory;
    int _mode = kCDAudioModeMusicUnlessOtherAudio;
    SEL_CallFunc backgroundMusicCompletionSelector = nullptr;
    CCObject* backgroundMusicCompletionListener = nullptr;
    bool willPlayBackgroundMusic_ = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool enabled_ = true;
    bool _isObservingAppEvents = false;
    int _resignBehavior = kCDResignBehaviorNothing;
};
