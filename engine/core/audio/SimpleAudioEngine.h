#pragma once

#include <cstdint>

#include "core/TypeInfo.h"

// The application's audio: background music and sound effects by file name. Names are resolved
// through the file utilities' search paths (writable folder first, then the resources). Main
// thread.
class SimpleAudioEngine : public TypeInfo
{
public:
    // Created on the first call.
    static SimpleAudioEngine* sharedEngine();
    // Deletes the facade and takes the audio layer down; the next call builds it anew.
    static void end();

    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();

    // The sound id: the source that plays it, kCDPlayRefused (file not loadable, effects off)
    // or kCDNoSource.
    uint32_t playEffect(const char* pszFilePath, bool bLoop = false);
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);

    uint32_t getClassTypeInfo() override;

private:
    SimpleAudioEngine() = default;
};
