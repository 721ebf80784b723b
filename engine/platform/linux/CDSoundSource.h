#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "core/audio/CDAudioInterruptProtocol.h"

class CDSoundEngine;

// One OpenAL source of a CDSoundEngine, taken out of its group's rotation while this object
// lives, and driven directly. Main thread only.
class CDSoundSource : public CCObject, public CDAudioInterruptProtocol
{
public:
    CDSoundSource() = default;
    ~CDSoundSource() override;

    bool init(uint32_t sourceId, int sourceIndex, CDSoundEngine* soundEngine);

    // True when OpenAL reported no error (play: also false when disabled).
    bool play();
    bool pause();
    bool stop();
    bool rewind();

    void setPitch(float pitch);
    float pitch();
    // The sound's place from left (-1) to right (1).
    void setPan(float pan);
    float pan();
    void setGain(float gain);
    float gain();
    void setLooping(bool looping);
    bool looping();
    bool isPlaying();

    // Attaches the engine's buffer of that id; false when that fails.
    bool setSoundId(int soundId);
    int soundId() const { return _soundId; }
    float durationInSeconds();
    int lastError() const { return lastError_; }

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

private:
    friend class CDSoundEngine;
    // The engine is going: nothing of it may be touched any more.
    void _engineDidGo() { _engine = nullptr; }

    int lastError_ = 0;
    uint32_t _sourceId = 0;
    int _sourceIndex = 0;
    CDSoundEngine* _engine = nullptr;
    int _soundId = 0;
    float _preMuteGain = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};
