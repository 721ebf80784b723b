#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/CCObject.h"
#include "core/audio/CDAudioInterruptProtocol.h"

class CCArray;
class CCOperationQueue;
class CDSoundSource;

// Results of playSound other than the name of the source that plays.
constexpr uint32_t kCDPlayRefused = 0xFEEDBAB;
constexpr uint32_t kCDNoSource = 0xFEEDFAC;

// Posted on the platform notification centre.
inline constexpr const char* kCDN_BadAlContext = "kCDN_BadAlContext";
inline constexpr const char* kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";

// Plays short sounds from a table of OpenAL buffers on at most 32 sources, which are shared out
// between source groups. Main thread, except where noted.
class CDSoundEngine : public CCObject, public CDAudioInterruptProtocol
{
public:
    static constexpr int kMaxSources = 32;
    static constexpr int kInitialBufferTotal = 64;
    static constexpr int kBufferGrowth = 16;

    enum BufferState
    {
        kBufferEmpty = 0,
        kBufferLoaded = 1,
        kBufferFailed = 2,
    };

    struct _bufferInfo
    {
        uint32_t bufferId;
        int bufferState;
        int format;
        int sizeInBytes;
        int frequencyInHertz;
    };

    struct _sourceInfo
    {
        uint32_t sourceId;
        // The buffer last attached; 0 for none.
        uint32_t attachedBufferId;
    };

    struct _sourceGroup
    {
        int startIndex = 0;
        int currentIndex = 0;
        int totalSources = 0;
        bool silenced = false;
        bool nonInterruptible = false;
        // Source index * 2, plus 1 while a CDSoundSource holds the source.
        std::vector<int> sourceStatuses;
    };

    // Mixing rate of engines created afterwards (44100 until set).
    static void setMixerSampleRate(float sampleRate);

    CDSoundEngine();
    ~CDSoundEngine() override;
    // Opens OpenAL; true even when that fails, which leaves the engine not functioning.
    bool init();

    // Decodes the file and uploads it. Any thread.
    bool loadBuffer(int soundId, const char* filePath);
    // Uploads PCM data (OpenAL copies it). The table grows as needed. Any thread.
    bool loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq);
    // Loads each CDBufferLoadRequest of the list on a worker thread, then posts
    // kCDN_AsynchLoadComplete there.
    void loadBuffersAsynchronously(CCArray* loadRequests);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId);
    float bufferDurationInSeconds(int soundId);
    int bufferSizeInBytes(int soundId);
    int bufferFrequencyInHertz(int soundId);

    // The source name, kCDPlayRefused or kCDNoSource.
    uint32_t playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // A source taken out of the group's rotation until released; autoreleased; null when none.
    CDSoundSource* soundSourceForSound(int soundId, int sourceGroupId);

    void stopSound(uint32_t sourceId);
    void pauseSound(uint32_t sourceId);
    void resumeSound(uint32_t sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);

    // Replaces the groups: the n-th number is the size of group n (elements that are not
    // CCInteger count as 0). Sources are handed out in order; a group gets no more than remain.
    void defineSourceGroups(CCArray* sourceGroupDefinitions);
    void defineSourceGroups(const int* sourceGroupDefinitions, int total);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    // True silences the group (it refuses new sounds and stops), false lets it play again.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    // Whether the group is silenced.
    bool sourceGroupEnabled(int sourceGroupId);

    // The listener gain (kept aside while muted).
    float masterGain();
    void setMasterGain(float newGainValue);

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    // The engine's OpenAL context (ALCcontext*).
    void* openALContext() const { return context; }
    int lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const { return asynchLoadProgress_; }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_ = progress; }
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }
    int sourceGroupTotal() const { return static_cast<int>(_sourceGroupTotal); }
    int bufferTotal();

    // Returns when every asynchronous load started so far has finished.
    void waitForAsynchLoads();

    // Called by a sound source as it goes: its source returns to the rotation.
    void _soundSourcePreRelease(CDSoundSource* soundSource);

private:
    friend class CDSoundSource;

    bool _initOpenAL();
    void _generateBuffers(int startIndex, int endIndex);
    void _generateSources();
    bool _resizeBuffers(int increment);
    void _testGetGain();
    void _setUpSourceGroups(const int* definitions, int total);
    void _redefineSourceGroups(const int* definitions, int total);
    void _freeSourceGroups();
    // A source index of the group, or kCDNoSource.
    int _getSourceIndexForSourceGroup(int sourceGroupId);
    void _lockSource(int sourceIndex, bool lock);
    bool _soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId);
    bool unloadBufferLocked(int soundId);
    bool isGroupValid(int sourceGroupId) const;
    bool isSourcePlaying(uint32_t sourceId);

    // Guards the buffer table: uploads may come from the loader thread while the main thread
    // reads it.
    std::recursive_mutex _mutexBufferLoad;
    _bufferInfo* _buffers = nullptr;
    int bufferTotal_ = 0;

    _sourceInfo _sources[kMaxSources] = {};
    std::vector<_sourceGroup> _sourceGroups;
    uint32_t _sourceGroupTotal = 0;

    void* device_ = nullptr;
    void* context = nullptr;
    float _preMuteGain = 1.0f;
    bool mute_ = false;
    bool enabled_ = true;
    int lastErrorCode_ = 0;
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_{0.0f};
    bool getGainWorks_ = false;
    int sourceTotal_ = 0;

    std::mutex asynchMutex_;
    std::unique_ptr<CCOperationQueue> loadQueue_;
    // Sound sources handed out and not yet gone; they are cut loose when the engine goes first.
    std::vector<CDSoundSource*> soundSources_;
};
