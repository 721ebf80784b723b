/*
 * Passes audio calls on to objects held in file-wide pointers: music goes to the audio manager,
 * effects to its sound engine, and effect file paths to a buffer manager that turns them into
 * buffer ids. sharedEngine has to run first, because init fills those pointers and the forwarding
 * methods use them without a null check. After end, no forwarding method may be called until
 * sharedEngine has built a new engine. Only sharedEngine and end take the lock.
 */
#include "platform/linux/SimpleAudioEngine.h"

#include <mutex>

#include "core/audio/CDBufferManager.h"
#include "platform/linux/CCRunLoop.h"
#include "platform/linux/CDAudioManager.h"
#include "platform/linux/CDSoundEngine.h"
#include "platform/linux/LinuxAudioPump.h"

namespace CD {

namespace {

// As a function-local static the mutex is built on the first call, so it is ready even for a
// caller that runs during static initialization.
std::mutex& classMutex()
{
    static std::mutex mutex;
    return mutex;
}

SimpleAudioEngine* g_sharedEngine = nullptr;
CDAudioManager* g_manager = nullptr;
CDSoundEngine* g_soundEngine = nullptr;
CDBufferManager* g_bufferManager = nullptr;

}  // namespace

// The lock covers creation and init together, so two first callers get the same, fully set up
// engine. The mutex is not recursive: nothing init calls may come back to sharedEngine or end on
// the same thread.
SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    std::lock_guard<std::mutex> lock(classMutex());
    if (!g_sharedEngine) {
        g_sharedEngine = new SimpleAudioEngine();
        g_sharedEngine->init();
    }
    return g_sharedEngine;
}

void SimpleAudioEngine::end()
{
    std::lock_guard<std::mutex> lock(classMutex());
    g_manager = nullptr;
    CDAudioManager::end();
    if (g_bufferManager) g_bufferManager->release();
    g_bufferManager = nullptr;
    if (g_sharedEngine) g_sharedEngine->release();
    g_sharedEngine = nullptr;
    // With no engine left nothing needs the refreshes; the next engine attaches the pump again.
    LinuxAudioPump::sharedPump()->detachFromRunLoop();
}

bool SimpleAudioEngine::init()
{
    g_manager = CDAudioManager::sharedManager();
    g_soundEngine = g_manager->soundEngine();
    // A repeated init replaces the buffer manager, so the earlier one is released before its
    // pointer is overwritten.
    if (g_bufferManager) g_bufferManager->release();
    g_bufferManager = new CDBufferManager();
    g_bufferManager->initWithEngine(g_soundEngine);
    mute_ = false;
    enabled_ = true;
    // Music events and device checks reach the main thread on every screen refresh.
    LinuxAudioPump::sharedPump()->attachToRunLoop(CCRunLoop::sharedRunLoop());
    return true;
}

// Clears pointers without releasing: init takes no reference on the manager or sound engine, and
// end has already released the buffer manager.
SimpleAudioEngine::~SimpleAudioEngine()
{
    g_manager = nullptr;
    g_soundEngine = nullptr;
    g_bufferManager = nullptr;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath)
{
    g_manager->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath)
{
    g_manager->playBackgroundMusic(filePath, true);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop)
{
    g_manager->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic()
{
    g_manager->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    g_manager->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    g_manager->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    g_manager->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return g_manager->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    return g_manager->willPlayBackgroundMusic();
}

uint32_t SimpleAudioEngine::playEffect(const char* filePath, bool loop)
{
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

uint32_t SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain)
{
    const int soundId = g_bufferManager->bufferForFile(filePath, true);
    // A buffer id is not a sound id: -1 here means the file gave no buffer, and the caller gets
    // kCDPlayRefused without the sound engine being asked.
    if (soundId == -1) return kCDPlayRefused;
    return g_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(uint32_t soundId)
{
    g_soundEngine->stopSound(soundId);
}

void SimpleAudioEngine::pauseEffect(uint32_t soundId)
{
    g_soundEngine->pauseSound(soundId);
}

void SimpleAudioEngine::resumeEffect(uint32_t soundId)
{
    g_soundEngine->resumeSound(soundId);
}

void SimpleAudioEngine::stopAllEffects()
{
    g_soundEngine->stopAllSounds();
}

void SimpleAudioEngine::pauseAllEffects()
{
    g_soundEngine->pauseAllSounds();
}

void SimpleAudioEngine::resumeAllEffects()
{
    g_soundEngine->resumeAllSounds();
}

void SimpleAudioEngine::preloadEffect(const char* filePath)
{
    g_bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const char* filePath)
{
    g_bufferManager->releaseBufferForFile(filePath);
}

void SimpleAudioEngine::setMute(bool muteValue)
{
    // Only a change reaches the manager. On a fresh engine mute_ is false, so setMute(false)
    // returns here, while setMute(true) is stored and passed on.
    if (muteValue == mute_) return;
    mute_ = muteValue;
    g_manager->setMute(muteValue);
}

void SimpleAudioEngine::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    g_manager->setEnabled(enabledValue);
}

float SimpleAudioEngine::backgroundMusicVolume()
{
    return g_manager->backgroundMusic()->volume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    g_manager->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume()
{
    return g_soundEngine->masterGain();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    g_soundEngine->setMasterGain(volume);
}

CDSoundSource* SimpleAudioEngine::soundSourceForFile(const char* filePath)
{
    const int soundId = g_bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return nullptr;
    return g_soundEngine->soundSourceForSound(soundId, 0);
}

}  // namespace CD
