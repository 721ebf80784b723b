#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "core/audio/CDAudioInterruptProtocol.h"

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

namespace CD {

// The switchboard behind the audio facade: it reaches the shared audio manager, its sound engine
// and a buffer manager, and keeps the last mute and enable values it passed on. Main thread.
class SimpleAudioEngine : public CCObject, public CDAudioInterruptProtocol
{
public:
    // Creates the engine, the audio manager and the buffer manager on first use.
    static SimpleAudioEngine* sharedEngine();
    // Takes everything down; the next sharedEngine builds it anew.
    static void end();

    SimpleAudioEngine() = default;
    ~SimpleAudioEngine() override;
    bool init();

    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    // The sound id: a source name, kCDPlayRefused or kCDNoSource.
    uint32_t playEffect(const char* filePath, bool loop);
    uint32_t playEffect(const char* filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(uint32_t soundId);
    void pauseEffect(uint32_t soundId);
    void resumeEffect(uint32_t soundId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const char* filePath);
    void unloadEffect(const char* filePath);

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float effectsVolume();
    void setEffectsVolume(float volume);

    // A sound source holding the file's buffer, autoreleased; null when the file cannot be
    // loaded or no source is free.
    CDSoundSource* soundSourceForFile(const char* filePath);

private:
    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace CD
