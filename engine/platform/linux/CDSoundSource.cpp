/*
 * Drives one OpenAL source by its name and keeps the result of alGetError in lastError_. init
 * enrols the object with its engine and the destructor hands the source back. In between, _engine
 * decides whether a call reaches OpenAL: it turns null when the engine goes first, and the source
 * must not be touched after that. Muting is done here by setting the gain to 0 while _preMuteGain
 * holds the wanted one.
 */
#include "platform/linux/CDSoundSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/linux/CCPlatformNotificationCenter.h"
#include "platform/linux/CDSoundEngine.h"

CDSoundSource::~CDSoundSource()
{
    if (_engine) _engine->_soundSourcePreRelease(this);
}

bool CDSoundSource::init(uint32_t sourceId, int sourceIndex, CDSoundEngine* soundEngine)
{
    _sourceId = sourceId;
    _sourceIndex = sourceIndex;
    _engine = soundEngine;
    // The engine keeps this pointer so that it can clear _engine if it goes first; the destructor
    // then skips the hand-back.
    if (_engine) _engine->soundSources_.push_back(this);
    enabled_ = true;
    mute_ = false;
    // Read after mute_ is cleared, since gain() on a muted source returns _preMuteGain instead of
    // asking OpenAL.
    _preMuteGain = gain();
    return true;
}

bool CDSoundSource::play()
{
    if (!enabled_ || !_engine) return false;
    alSourcePlay(_sourceId);
    lastError_ = alGetError();
    if (lastError_ != AL_NO_ERROR) {
        if (!alcGetCurrentContext())
            CCPlatformNotificationCenter::defaultCenter()->postNotification(kCDN_BadAlContext);
        return false;
    }
    return true;
}

bool CDSoundSource::pause()
{
    if (!_engine) return false;
    alSourcePause(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::stop()
{
    if (!_engine) return false;
    alSourceStop(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::rewind()
{
    if (!_engine) return false;
    alSourceRewind(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

void CDSoundSource::setPitch(float pitch)
{
    if (!_engine) return;
    alSourcef(_sourceId, AL_PITCH, pitch);
    lastError_ = alGetError();
}

float CDSoundSource::pitch()
{
    ALfloat value = 0.0f;
    if (!_engine) return value;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    lastError_ = alGetError();
    return value;
}

void CDSoundSource::setPan(float pan)
{
    if (!_engine) return;
    const ALfloat position[3] = {pan, 0.0f, 0.0f};
    alSourcefv(_sourceId, AL_POSITION, position);
    lastError_ = alGetError();
}

float CDSoundSource::pan()
{
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    if (!_engine) return 0.0f;
    alGetSourcefv(_sourceId, AL_POSITION, position);
    lastError_ = alGetError();
    return position[0];
}

void CDSoundSource::setGain(float gain)
{
    if (!_engine) return;
    if (mute_) {
        // OpenAL keeps its gain of 0 until unmuting applies this value.
        _preMuteGain = gain;
    } else {
        alSourcef(_sourceId, AL_GAIN, gain);
    }
    lastError_ = alGetError();
}

float CDSoundSource::gain()
{
    if (mute_) return _preMuteGain;
    ALfloat value = 0.0f;
    if (!_engine) return value;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    lastError_ = alGetError();
    return value;
}

void CDSoundSource::setLooping(bool looping)
{
    if (!_engine) return;
    alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    lastError_ = alGetError();
}

bool CDSoundSource::looping()
{
    ALfloat value = 0.0f;
    if (!_engine) return false;
    alGetSourcef(_sourceId, AL_LOOPING, &value);
    lastError_ = alGetError();
    return static_cast<int>(value) != 0;
}

bool CDSoundSource::isPlaying()
{
    ALint state = 0;
    if (!_engine) return false;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    lastError_ = alGetError();
    return state == AL_PLAYING;
}

bool CDSoundSource::setSoundId(int soundId)
{
    return _engine && _engine->_soundSourceAttachToBuffer(this, soundId);
}

float CDSoundSource::durationInSeconds()
{
    return _engine ? _engine->bufferDurationInSeconds(_soundId) : -1.0f;
}

void CDSoundSource::setMute(bool muteValue)
{
    if (muteValue == mute_) return;
    if (muteValue) {
        // gain() must read, and setGain(0) must reach OpenAL, while mute_ is still false;
        // otherwise the 0 would overwrite _preMuteGain. A gain of 0.8 is stored, OpenAL gets 0,
        // and unmuting sends 0.8 again.
        _preMuteGain = gain();
        setGain(0.0f);
        mute_ = true;
    } else {
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void CDSoundSource::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    // Enabling again only lets play() work; it does not restart the sound.
    if (!enabled_) stop();
}
