/*
 * Creates and owns one shared audio manager, which ties the OpenAL sound engine, the long audio
 * channels and the audio session together. sharedManager builds it on first use, or
 * initAsynchronously has a worker do so, with one recursive lock over the shared pointer, its
 * state and the configured mode. The mode decides the session category and whether background
 * music may start. Resigning active switches the category and may stop the channels, while an
 * interruption detaches the OpenAL context until it ends. The end of the background music comes
 * back from channel 0 and goes on to a registered listener.
 */
#include "platform/linux/CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <mutex>

#include "platform/linux/CCAppLifecycle.h"
#include "platform/linux/CCOperationQueue.h"
#include "platform/linux/CCPlatformNotificationCenter.h"
#include "platform/linux/CDAsynchInitialiser.h"
#include "platform/linux/CDSoundEngine.h"
#include "platform/linux/LinuxAudioDevice.h"

namespace {

// After an interruption the session gets one direct try and then up to 10 more, each after a wait
// of 0.5, so the waits add up to 5.0 at most.
constexpr int kActivationRetries = 10;
constexpr double kActivationRetryWait = 0.5;

// The lock on the class: creation may race between a worker and the main thread, and an
// observer of the creation notice may ask for the manager again.
std::recursive_mutex& classMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

CDAudioManager* g_sharedManager = nullptr;
bool g_configured = false;
int g_configuredMode = kCDAudioModeMusicUnlessOtherAudio;
int g_state = 0;

}  // namespace

CDAudioManager* CDAudioManager::sharedManager()
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    if (!g_sharedManager) {
        const int mode = g_configured ? g_configuredMode : kCDAudioModeMusicUnlessOtherAudio;
        // The pointer is stored before init runs, so a nested request on this thread gets this
        // object instead of building a second one.
        g_sharedManager = new CDAudioManager();
        g_sharedManager->init(mode);
        // The state has to read 2 before the notice goes out, because an observer may ask for it.
        g_state = 2;
        CCPlatformNotificationCenter::defaultCenter()->postNotification(kCDN_AudioManagerInitialised);
    }
    return g_sharedManager;
}

int CDAudioManager::sharedManagerState()
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    return g_state;
}

// Takes effect when the next shared manager is built; one that already exists keeps its mode.
void CDAudioManager::configure(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    g_configured = true;
    g_configuredMode = mode;
}

void CDAudioManager::initAsynchronously(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    // Only state 0 goes on, so a second call, or one after creation, neither queues work nor
    // changes the configured mode.
    if (g_state != 0) return;
    g_state = 1;
    configure(mode);
    // The sound engine and the first music both wait for this answer rather than asking again.
    LinuxAudioDevice::probeOutput();
    // Kept for the life of the process, like the other shared services.
    static CCOperationQueue* const queue = new CCOperationQueue;
    // The queued operation owns this reference and gives it up after main.
    auto* initialiser = new CDAsynchInitialiser();
    queue->addOperation([initialiser] {
        initialiser->main();
        initialiser->release();
    });
}

// Drops only the shared reference. g_state and the configured mode stay, so the next sharedManager
// builds with the same mode.
void CDAudioManager::end()
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    if (g_sharedManager) g_sharedManager->release();
    g_sharedManager = nullptr;
}

void CDAudioManager::resetForTesting()
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    // end locks the same mutex again, which works because it is recursive.
    end();
    // A creation still under way on the worker thread leaves its state alone.
    if (g_state == 1) return;
    g_state = 0;
    g_configured = false;
    g_configuredMode = kCDAudioModeMusicUnlessOtherAudio;
}

// Resets the flags, applies the mode, then builds the engine and the channels. The engine's init
// reports true even without OpenAL, so its result is not looked at and soundEngine_ is set either
// way.
bool CDAudioManager::init(int mode)
{
    LinuxAudioSession::sharedInstance()->setDelegate(this);
    _mode = mode;
    _mute = false;
    _resigned = false;
    _interrupted = false;
    _audioSessionActive = false;
    enabled_ = true;
    _isObservingAppEvents = false;
    _resignBehavior = kCDResignBehaviorNothing;
    backgroundMusicCompletionListener = nullptr;
    backgroundMusicCompletionSelector = nullptr;
    setMode(mode);

    soundEngine_ = new CDSoundEngine();
    soundEngine_->init();

    for (int i = 0; i < kChannelCount; ++i) {
        auto* channel = new CDLongAudioSource();
        channel->init();
        // Channel 0 carries the background music flag, which makes it heed willPlayBackgroundMusic
        // when an interruption ends.
        channel->setBackgroundMusic(i == 0);
        audioSourceChannels.push_back(channel);
    }
    backgroundMusic_ = audioSourceChannels[0];
    backgroundMusic_->setDelegate(this);

    // CDSoundEngine posts this when a sound fails to play while no context is current.
    CCPlatformNotificationCenter::defaultCenter()->addObserver(
        this, kCDN_BadAlContext, [this](const CCPlatformNotification&) { badAlContextHandler(); });
    return true;
}

// The music is stopped while its channel still exists. The observers have to go before the object
// does, because their handlers capture this.
CDAudioManager::~CDAudioManager()
{
    stopBackgroundMusic();
    if (soundEngine_) soundEngine_->release();
    soundEngine_ = nullptr;
    CCPlatformNotificationCenter::defaultCenter()->removeObserver(this);
    LinuxAudioSession* session = LinuxAudioSession::sharedInstance();
    // Another delegate may have been set since init, so only this object's own registration is
    // cleared.
    if (session->delegate() == this) session->setDelegate(nullptr);
    audioSessionSetActive(false);
    for (CDLongAudioSource* channel : audioSourceChannels) channel->release();
    audioSourceChannels.clear();
    backgroundMusic_ = nullptr;
}

// Picks the category and the music permission together, then hands the category to the session.
// Music that is already playing is neither stopped nor started here; the permission counts at the
// next play or resume.
void CDAudioManager::setMode(int mode)
{
    _mode = mode;
    const char* category = kCDAudioSessionCategorySoloAmbient;
    switch (mode) {
        case kCDAudioModeEffectsOnly:
            category = kCDAudioSessionCategoryAmbient;
            willPlayBackgroundMusic_ = false;
            break;
        case kCDAudioModeEffectsAndMusic:
            category = kCDAudioSessionCategorySoloAmbient;
            willPlayBackgroundMusic_ = true;
            break;
        case kCDAudioModePlayback:
            category = kCDAudioSessionCategoryPlayback;
            willPlayBackgroundMusic_ = true;
            break;
        case kCDAudioModePlayAndRecord:
            category = kCDAudioSessionCategoryPlayAndRecord;
            willPlayBackgroundMusic_ = true;
            break;
        default:
            // Mode 2, and anything unknown: mix with other audio and leave the music to it.
            if (isOtherAudioPlaying()) {
                category = kCDAudioSessionCategoryAmbient;
                willPlayBackgroundMusic_ = false;
            } else {
                category = kCDAudioSessionCategorySoloAmbient;
                willPlayBackgroundMusic_ = true;
            }
            break;
    }
    _audioSessionCategory = category;
    audioSessionSetCategory(_audioSessionCategory);
}

bool CDAudioManager::isOtherAudioPlaying()
{
    return LinuxAudioSession::sharedInstance()->isOtherAudioPlaying();
}

bool CDAudioManager::isDeviceMuted()
{
    return LinuxAudioSession::sharedInstance()->currentRoute().empty();
}

// Records the new state only when the session accepts it, so a refusal leaves _audioSessionActive
// as it was.
bool CDAudioManager::audioSessionSetActive(bool active)
{
    if (!LinuxAudioSession::sharedInstance()->setActive(active)) return false;
    _audioSessionActive = active;
    return true;
}

bool CDAudioManager::audioSessionSetCategory(const std::string& category)
{
    return LinuxAudioSession::sharedInstance()->setCategory(category);
}

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(audioSourceChannels.size())) return nullptr;
    return audioSourceChannels[static_cast<size_t>(channel)];
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const char* filePath, int channel)
{
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (source) source->load(filePath);
    return source;
}

void CDAudioManager::preloadBackgroundMusic(const char* filePath)
{
    backgroundMusic_->load(filePath);
}

// The file is loaded and the loop count set even when music is muted or not permitted; only the
// start is held back. Looping is passed on as -1, a single pass as 0.
void CDAudioManager::playBackgroundMusic(const char* filePath, bool loop)
{
    backgroundMusic_->load(filePath);
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    if (willPlayBackgroundMusic_ && !_mute) backgroundMusic_->play();
}

void CDAudioManager::stopBackgroundMusic()
{
    if (backgroundMusic_) backgroundMusic_->stop();
}

void CDAudioManager::pauseBackgroundMusic()
{
    backgroundMusic_->pause();
}

void CDAudioManager::rewindBackgroundMusic()
{
    backgroundMusic_->rewind();
}

// Acts only on music that is marked paused. stop and rewind clear that mark, so after them there
// is nothing to resume.
void CDAudioManager::resumeBackgroundMusic()
{
    if (!willPlayBackgroundMusic_ || _mute || !backgroundMusic_->paused()) return;
    backgroundMusic_->resume();
}

bool CDAudioManager::isBackgroundMusicPlaying()
{
    return backgroundMusic_->isPlaying();
}

void CDAudioManager::setMute(bool muteValue)
{
    // An unchanged value is not passed on, so a channel muted on its own keeps its setting until
    // the manager's switch really changes.
    if (muteValue == _mute) return;
    _mute = muteValue;
    soundEngine_->setMute(muteValue);
    for (CDLongAudioSource* channel : audioSourceChannels) channel->setMute(muteValue);
}

void CDAudioManager::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    soundEngine_->setEnabled(enabledValue);
    for (CDLongAudioSource* channel : audioSourceChannels) channel->setEnabled(enabledValue);
}

void CDAudioManager::setBackgroundMusicCompletionListener(CCObject* listener, SEL_CallFunc selector)
{
    backgroundMusicCompletionListener = listener;
    backgroundMusicCompletionSelector = selector;
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource* /*audioSource*/)
{
    // Both parts are needed, since a member function pointer cannot be called without an object.
    if (backgroundMusicCompletionSelector && backgroundMusicCompletionListener) {
        (backgroundMusicCompletionListener->*backgroundMusicCompletionSelector)();
    }
}

// Registers the observers at most once. A later call with autoHandle false still changes the
// behaviour but does not unregister them.
void CDAudioManager::setResignBehavior(int resignBehavior, bool autoHandle)
{
    if (!_isObservingAppEvents && autoHandle) {
        CCPlatformNotificationCenter* center = CCPlatformNotificationCenter::defaultCenter();
        center->addObserver(this, kCCApplicationWillResignActiveNotification,
                            [this](const CCPlatformNotification& n) { applicationWillResignActive(n); });
        center->addObserver(this, kCCApplicationDidBecomeActiveNotification,
                            [this](const CCPlatformNotification& n) { applicationDidBecomeActive(n); });
        center->addObserver(this, kCCApplicationWillTerminateNotification,
                            [this](const CCPlatformNotification& n) { applicationWillTerminate(n); });
        _isObservingAppEvents = true;
    }
    _resignBehavior = resignBehavior;
}

void CDAudioManager::applicationWillResignActive()
{
    _resigned = true;
    audioSessionSetCategory(kCDAudioSessionCategoryAmbient);
    switch (_resignBehavior) {
        case kCDResignBehaviorStop:
            for (CDLongAudioSource* channel : audioSourceChannels) channel->stop();
            break;
        case kCDResignBehaviorStopAndResume:
            for (CDLongAudioSource* channel : audioSourceChannels) {
                // Whether the channel was playing is noted before stop, which would change the
                // answer. Only channels marked here are started again on activation.
                channel->setSystemPaused(channel->isPlaying());
                channel->stop();
            }
            break;
        default:
            break;
    }
}

void CDAudioManager::applicationWillResignActive(const CCPlatformNotification& /*notification*/)
{
    applicationWillResignActive();
}

void CDAudioManager::applicationDidBecomeActive()
{
    if (!_resigned) return;
    _resigned = false;
    // Resigning put the session in the ambient category, so the mode's own category is applied
    // again. Mode 2 also checks anew for other audio, which may withdraw the music permission
    // tested next.
    setMode(_mode);
    if (_resignBehavior != kCDResignBehaviorStopAndResume || !willPlayBackgroundMusic_) return;
    for (CDLongAudioSource* channel : audioSourceChannels) {
        if (!channel->systemPaused()) continue;
        channel->resume();
        // Unlike play, resume leaves this mark set, so it is cleared by hand.
        channel->setSystemPaused(false);
    }
}

void CDAudioManager::applicationDidBecomeActive(const CCPlatformNotification& /*notification*/)
{
    applicationDidBecomeActive();
}

void CDAudioManager::applicationWillTerminate(const CCPlatformNotification& /*notification*/)
{
    stopBackgroundMusic();
}

void CDAudioManager::beginInterruption()
{
    audioSessionInterrupted();
}

void CDAudioManager::endInterruption()
{
    audioSessionResumed();
}

// A repeated begin is ignored. The context is only detached, not destroyed: soundEngine_ keeps it,
// with its buffers and sources, for audioSessionResumed to make current again.
void CDAudioManager::audioSessionInterrupted()
{
    if (_interrupted) return;
    _interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

// Does nothing unless an interruption is pending. It waits on the calling thread between tries,
// and goes on to restore the engine's context even if no try succeeds.
void CDAudioManager::audioSessionResumed()
{
    if (!_interrupted) return;
    _interrupted = false;
    if (!audioSessionSetActive(true)) {
        LinuxAudioSession* session = LinuxAudioSession::sharedInstance();
        for (int attempt = 0; attempt < kActivationRetries; ++attempt) {
            session->sleep(kActivationRetryWait);
            if (audioSessionSetActive(true)) break;
        }
    }
    if (!alcGetCurrentContext() && soundEngine_ && soundEngine_->openALContext()) {
        alcMakeContextCurrent(static_cast<ALCcontext*>(soundEngine_->openALContext()));
        alGetError();
    }
}

// Recovers from an interruption whose end has not been handled yet; a context missing for another
// reason is left alone.
void CDAudioManager::badAlContextHandler()
{
    if (_interrupted && !alcGetCurrentContext()) audioSessionResumed();
}
