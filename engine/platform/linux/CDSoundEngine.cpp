/*
 * Plays short sounds through a pool of OpenAL sources. init opens the device, makes a context
 * current, and creates the buffer names and as many sources as OpenAL grants up to kMaxSources.
 * Files are decoded and uploaded into a table indexed by sound id, either directly or by a loader
 * on a worker queue. playSound then takes a source from a group, attaches the id's buffer and
 * returns the source name as the handle for stopping or pausing. _mutexBufferLoad guards the
 * buffer table, which may move in memory when it grows.
 */
#include "platform/linux/CDSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "platform/linux/CCOperationQueue.h"
#include "platform/linux/CCPlatformNotificationCenter.h"
#include "platform/linux/CDAsynchBufferLoader.h"
#include "platform/linux/CDAudioFileReaders.h"
#include "platform/linux/CDSoundSource.h"
#include "platform/linux/CDUtilities.h"
#include "platform/linux/LinuxAudioDevice.h"
#include "platform/linux/LinuxAudioSession.h"

namespace {

float g_mixerSampleRate = 44100.0f;

// Tells a missing context apart from other play failures. CDAudioManager observes the notice and
// can end a pending interruption in response.
void postBadContextIfNoneCurrent()
{
    if (!alcGetCurrentContext())
        CCPlatformNotificationCenter::defaultCenter()->postNotification(kCDN_BadAlContext);
}

}  // namespace

// Read when an engine creates its context, so it has to be set before init; an engine already
// running keeps its rate.
void CDSoundEngine::setMixerSampleRate(float sampleRate)
{
    g_mixerSampleRate = sampleRate;
}

CDSoundEngine::CDSoundEngine() = default;

bool CDSoundEngine::init()
{
    asynchLoadProgress_ = 0.0f;
    bufferTotal_ = kInitialBufferTotal;
    _buffers = static_cast<_bufferInfo*>(calloc(static_cast<size_t>(bufferTotal_), sizeof(_bufferInfo)));
    // With no table the total is 0, and the first load can still create one, since realloc treats
    // a null pointer as a new allocation.
    if (!_buffers) bufferTotal_ = 0;

    // An engine without OpenAL still counts as initialised. functioning_ stays false, and loading
    // and playing then refuse.
    if (!_initOpenAL()) {
        functioning_ = false;
        return true;
    }
    // Until groups are defined, group 0 holds all the sources.
    const int all = sourceTotal_;
    _setUpSourceGroups(&all, 1);
    functioning_ = true;
    _preMuteGain = masterGain();
    mute_ = false;
    enabled_ = true;
    _testGetGain();
    return true;
}

bool CDSoundEngine::_initOpenAL()
{
    context = nullptr;
    device_ = LinuxAudioDevice::openDevice();
    if (!device_) return false;
    context = LinuxAudioDevice::createContext(device_, static_cast<int>(g_mixerSampleRate));
    if (!context) {
        // Without a context nothing could play: treat it as no OpenAL at all.
        LinuxAudioDevice::closeDevice(device_);
        device_ = nullptr;
        return false;
    }
    // OpenAL calls act on the current context, so this comes before any name is generated.
    alcMakeContextCurrent(static_cast<ALCcontext*>(context));
    _generateBuffers(0, bufferTotal_ - 1);
    _generateSources();
    alGetError();
    LinuxAudioSession::sharedInstance()->watchDevice(device_);
    return true;
}

// Both indexes are inclusive, so an empty table, with an end of -1, generates nothing. A slot
// whose name could not be made is marked failed, and the rest still get theirs.
void CDSoundEngine::_generateBuffers(int startIndex, int endIndex)
{
    if (!_buffers) return;
    // OpenAL keeps an error until it is read, so an old one would be blamed on the first buffer.
    alGetError();
    for (int i = startIndex; i <= endIndex; ++i) {
        ALuint name = 0;
        alGenBuffers(1, &name);
        _buffers[i].bufferId = name;
        _buffers[i].bufferState = alGetError() != AL_NO_ERROR ? kBufferFailed : kBufferEmpty;
    }
}

// Asks for sources one at a time, because the implementation's limit shows only as an error.
// sourceTotal_ counts the ones that are fully set up.
void CDSoundEngine::_generateSources()
{
    sourceTotal_ = 0;
    alGetError();
    while (sourceTotal_ < kMaxSources) {
        ALuint name = 0;
        alGenSources(1, &name);
        if (alGetError() != AL_NO_ERROR) break;
        _sources[sourceTotal_].sourceId = name;
        _sources[sourceTotal_].attachedBufferId = 0;
        alSourcei(name, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) break;
        ++sourceTotal_;
    }
}

bool CDSoundEngine::_resizeBuffers(int increment)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    const size_t total = static_cast<size_t>(bufferTotal_) + static_cast<size_t>(increment);
    // realloc may move the table, so a _bufferInfo reference taken before this call must not be
    // used after it. On failure the old table stays valid and in place.
    auto* grown = static_cast<_bufferInfo*>(realloc(_buffers, total * sizeof(_bufferInfo)));
    if (!grown) return false;
    _buffers = grown;
    const int first = bufferTotal_;
    bufferTotal_ += increment;
    // The added memory is uninitialised; this gives each new slot a name and a state. Size, format
    // and rate are filled by a load and read only once the state is loaded.
    _generateBuffers(first, bufferTotal_ - 1);
    return true;
}

// Finds out whether a gain can be read back: it writes 0, then 0.7, and expects exactly the same
// float. The source is left at 0.7, which does not matter because playSound sets the gain each
// time.
void CDSoundEngine::_testGetGain()
{
    getGainWorks_ = false;
    if (sourceTotal_ == 0) return;
    const ALuint source = _sources[0].sourceId;
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    ALfloat value = 0.0f;
    alGetSourcef(source, AL_GAIN, &value);
    getGainWorks_ = value == 0.7f;
    alGetError();
}

// The sound sources are told first, as they hold a pointer to this engine. Sources then go before
// buffers, because OpenAL will not delete a buffer that is still attached, and the context goes
// before its device.
CDSoundEngine::~CDSoundEngine()
{
    // Asynchronous loads hold a reference, so none is running unless this runs on its thread.
    for (CDSoundSource* source : soundSources_) source->_engineDidGo();
    soundSources_.clear();
    stopAllSounds();
    _freeSourceGroups();
    for (int i = 0; i < sourceTotal_; ++i) {
        alSourcei(_sources[i].sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &_sources[i].sourceId);
        lastErrorCode_ = alGetError();
    }
    if (context) {
        for (int i = 0; i < bufferTotal_; ++i) alDeleteBuffers(1, &_buffers[i].bufferId);
        alGetError();
        auto* alContext = static_cast<ALCcontext*>(context);
        // A context must not be current when it is destroyed.
        if (alcGetCurrentContext() == alContext) alcMakeContextCurrent(nullptr);
        alcDestroyContext(alContext);
    }
    if (device_) {
        LinuxAudioSession::sharedInstance()->unwatchDevice(device_);
        LinuxAudioDevice::closeDevice(device_);
    }
    free(_buffers);
    if (loadQueue_) loadQueue_.reset();
}

int CDSoundEngine::bufferTotal()
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return bufferTotal_;
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!functioning_ || soundId < 0) return false;
    if (soundId >= bufferTotal_) {
        const int needed = soundId - bufferTotal_ + 1;
        // Rounds the shortfall up to whole growth steps: 1 missing slot adds kBufferGrowth slots,
        // and kBufferGrowth + 1 missing slots add twice that.
        const int increment = (needed + kBufferGrowth - 1) / kBufferGrowth * kBufferGrowth;
        if (!_resizeBuffers(increment)) return false;
    }
    // Taken after the resize, which may have moved the table.
    _bufferInfo& info = _buffers[soundId];
    // A failed decode arrives here as null data. The id is marked failed even if it held a sound
    // until now, so playSound refuses it until a later load succeeds.
    if (!soundData || size < 0) {
        info.bufferState = kBufferFailed;
        return false;
    }
    // OpenAL will not refill a buffer attached to a source, so a used or failed slot is first
    // detached and given a new name. info refers to the slot itself and therefore sees that name.
    if (info.bufferState != kBufferEmpty && !unloadBufferLocked(soundId)) return false;
    alBufferData(info.bufferId, format, soundData, size, freq);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        info.bufferState = kBufferFailed;
        return false;
    }
    info.format = format;
    info.sizeInBytes = size;
    info.frequencyInHertz = freq;
    info.bufferState = kBufferLoaded;
    return true;
}

// Reading and decoding happen before the table's lock is taken, so a slow file does not hold up
// sounds being played meanwhile. A null result is passed on so that the id gets marked failed.
bool CDSoundEngine::loadBuffer(int soundId, const char* filePath)
{
    if (!filePath) return false;
    const std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    int size = 0;
    int format = 0;
    int frequency = 0;
    unsigned char* data = CDReadAudioFile(path.c_str(), &size, &format, &frequency);
    const bool result = loadBufferFromData(soundId, data, format, size, frequency);
    free(data);
    return result;
}

// The loader retains the list and this engine, which keeps both alive until the queued work is
// done. The queue is made on the first call and reused.
void CDSoundEngine::loadBuffersAsynchronously(CCArray* loadRequests)
{
    std::lock_guard<std::mutex> lock(asynchMutex_);
    asynchLoadProgress_ = 0.0f;
    auto* loader = new CDAsynchBufferLoader();
    loader->init(loadRequests, this);
    if (!loadQueue_) loadQueue_ = std::make_unique<CCOperationQueue>();
    loadQueue_->addOperation([loader] {
        loader->main();
        loader->release();
    });
}

// The queue pointer is copied under the lock but waited on without it, so further loads can be
// queued meanwhile. Returns at once if nothing was ever queued.
void CDSoundEngine::waitForAsynchLoads()
{
    CCOperationQueue* queue = nullptr;
    {
        std::lock_guard<std::mutex> lock(asynchMutex_);
        queue = loadQueue_.get();
    }
    if (queue) queue->waitUntilAllOperationsAreFinished();
}

bool CDSoundEngine::unloadBuffer(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return unloadBufferLocked(soundId);
}

// Expects the caller to hold _mutexBufferLoad. It frees the sources using the buffer, deletes the
// buffer and puts a new empty one in the slot; other ids keep their places.
bool CDSoundEngine::unloadBufferLocked(int soundId)
{
    if (soundId < 0 || soundId >= bufferTotal_ || !context) return false;
    _bufferInfo& info = _buffers[soundId];
    for (int i = 0; i < sourceTotal_; ++i) {
        if (_sources[i].attachedBufferId != info.bufferId) continue;
        alSourceStop(_sources[i].sourceId);
        lastErrorCode_ = alGetError();
        // Stopping is not enough: the buffer counts as in use until it is detached, and deleting
        // it would fail.
        alSourcei(_sources[i].sourceId, AL_BUFFER, 0);
        lastErrorCode_ = alGetError();
        if (lastErrorCode_ == AL_NO_ERROR) _sources[i].attachedBufferId = 0;
    }
    alDeleteBuffers(1, &info.bufferId);
    if (alGetError() != AL_NO_ERROR) {
        info.bufferState = kBufferFailed;
        return false;
    }
    // A fresh name, so the id can be filled again without growing the table.
    alGenBuffers(1, &info.bufferId);
    if (alGetError() != AL_NO_ERROR) {
        info.bufferState = kBufferFailed;
        return false;
    }
    info.bufferState = kBufferEmpty;
    return true;
}

bool CDSoundEngine::validateBufferId(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return soundId >= 0 && soundId < bufferTotal_ && _buffers[soundId].bufferState == kBufferLoaded;
}

// Returns -1 for an id that is not loaded. The factor is the number of sample frames per byte:
// 176400 bytes of 16-bit stereo at 44100 Hz give 0.25 * 176400 / 44100 = 1 second. An unknown
// format gives 0.
float CDSoundEngine::bufferDurationInSeconds(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    // Locks the mutex a second time on this thread, which needs it to be recursive.
    if (!validateBufferId(soundId)) return -1.0f;
    const _bufferInfo& info = _buffers[soundId];
    float factor = 0.0f;
    switch (info.format) {
        case AL_FORMAT_MONO8:
            factor = 1.0f;
            break;
        case AL_FORMAT_MONO16:
            factor = 0.5f;
            break;
        case AL_FORMAT_STEREO8:
            factor = 0.5f;
            break;
        case AL_FORMAT_STEREO16:
            factor = 0.25f;
            break;
        default:
            break;
    }
    if (info.frequencyInHertz <= 0) return 0.0f;
    return factor * static_cast<float>(info.sizeInBytes) / static_cast<float>(info.frequencyInHertz);
}

int CDSoundEngine::bufferSizeInBytes(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return validateBufferId(soundId) ? _buffers[soundId].sizeInBytes : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return validateBufferId(soundId) ? _buffers[soundId].frequencyInHertz : -1;
}

bool CDSoundEngine::isGroupValid(int sourceGroupId) const
{
    return sourceGroupId >= 0 && static_cast<uint32_t>(sourceGroupId) < _sourceGroupTotal;
}

bool CDSoundEngine::isSourcePlaying(uint32_t sourceId)
{
    // If the query fails the value stays 0, which reads as not playing.
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Goes round the group once from startIndex and takes the first source that is unlocked and, in a
// non-interruptible group, not playing. Otherwise a playing source may be chosen, and its sound
// gets cut off. With 3 sources, startIndex 1 and entry 1 locked, entry 2 is taken and startIndex
// becomes 0.
int CDSoundEngine::_getSourceIndexForSourceGroup(int sourceGroupId)
{
    if (!isGroupValid(sourceGroupId)) return static_cast<int>(kCDNoSource);
    _sourceGroup& group = _sourceGroups[static_cast<size_t>(sourceGroupId)];
    if (group.totalSources <= 0) return static_cast<int>(kCDNoSource);
    group.currentIndex = group.startIndex;
    do {
        const int status = group.sourceStatuses[static_cast<size_t>(group.currentIndex)];
        // A status is the source index doubled, with the lock in the lowest bit: 7 means source 3,
        // locked.
        const int sourceIndex = status >> 1;
        const bool locked = (status & 1) != 0;
        if (!locked && (!group.nonInterruptible || !isSourcePlaying(_sources[sourceIndex].sourceId))) {
            group.startIndex = (group.currentIndex + 1) % group.totalSources;
            return sourceIndex;
        }
        group.currentIndex = (group.currentIndex + 1) % group.totalSources;
    } while (group.currentIndex != group.startIndex);
    return static_cast<int>(kCDNoSource);
}

// Returns the source name on success. kCDPlayRefused means the engine is off, the sound is not
// loaded or the group is silenced; kCDNoSource means a bad group, no free source or an OpenAL
// failure.
uint32_t CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain,
                                  bool loop)
{
    if (!enabled_ || !functioning_) return kCDPlayRefused;
    ALuint bufferName = 0;
    {
        // The lock covers only the copy of the name, since the table may move while a worker
        // loads.
        std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
        if (!validateBufferId(soundId)) return kCDPlayRefused;
        bufferName = _buffers[soundId].bufferId;
    }
    if (!isGroupValid(sourceGroupId)) return kCDNoSource;
    if (_sourceGroups[static_cast<size_t>(sourceGroupId)].silenced) return kCDPlayRefused;

    const int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(kCDNoSource)) return kCDNoSource;
    _sourceInfo& source = _sources[sourceIndex];

    alGetError();
    // OpenAL refuses to change the buffer of a playing source, so the old sound is stopped first.
    if (isSourcePlaying(source.sourceId)) alSourceStop(source.sourceId);
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(bufferName));
    alSourcef(source.sourceId, AL_PITCH, pitch);
    alSourcei(source.sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source.sourceId, AL_GAIN, gain);
    // Pan becomes the x coordinate of the source, negative to the left of a listener in the
    // default position. OpenAL positions mono buffers only, so stereo sounds are not panned by it.
    const ALfloat position[3] = {pan, 0.0f, 0.0f};
    alSourcefv(source.sourceId, AL_POSITION, position);
    // Clears errors from the settings above, so that lastErrorCode_ speaks only for the start of
    // playback.
    alGetError();
    alSourcePlay(source.sourceId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ == AL_NO_ERROR) {
        // Recorded so that unloadBufferLocked can find the sources that use a buffer.
        source.attachedBufferId = bufferName;
        return source.sourceId;
    }
    // Even if an observer restores the context, this sound is not tried again.
    postBadContextIfNoneCurrent();
    return kCDNoSource;
}

// Reserves a source for one CDSoundSource instead of playing at once. The result is autoreleased,
// so a caller that keeps it has to retain it. Null means no OpenAL, no available source or a sound
// id that could not be attached.
CDSoundSource* CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId)
{
    if (!functioning_) return nullptr;
    const int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(kCDNoSource)) return nullptr;
    auto* soundSource = new CDSoundSource();
    soundSource->init(_sources[sourceIndex].sourceId, sourceIndex, this);
    // From here on the group's search passes over this source, until _soundSourcePreRelease
    // unlocks it.
    _lockSource(sourceIndex, true);
    if (!_soundSourceAttachToBuffer(soundSource, soundId)) {
        soundSource->release();
        return nullptr;
    }
    soundSource->setPitch(1.0f);
    soundSource->setPan(0.0f);
    soundSource->setGain(1.0f);
    soundSource->setLooping(false);
    soundSource->autorelease();
    return soundSource;
}

// Sets or clears the lowest bit of the source's status: source 3 goes from 6 to 7 and back. The
// search can stop at the first match because a source is dealt to at most one group.
void CDSoundEngine::_lockSource(int sourceIndex, bool lock)
{
    for (_sourceGroup& group : _sourceGroups) {
        for (int& status : group.sourceStatuses) {
            if ((status >> 1) != sourceIndex) continue;
            status = lock ? (status | 1) : (status & ~1);
            return;
        }
    }
}

// Checks only that the id lies inside the table, not that a sound is loaded there. The source is
// stopped first, since its buffer cannot change while it plays.
bool CDSoundEngine::_soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId)
{
    ALuint bufferName = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
        if (soundId < 0 || soundId >= bufferTotal_) return false;
        bufferName = _buffers[soundId].bufferId;
    }
    const ALuint sourceId = soundSource->_sourceId;
    if (isSourcePlaying(sourceId)) alSourceStop(sourceId);
    alGetError();
    alSourcei(sourceId, AL_BUFFER, static_cast<ALint>(bufferName));
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) return false;
    _sources[soundSource->_sourceIndex].attachedBufferId = bufferName;
    soundSource->_soundId = soundId;
    return true;
}

// Gives the source back to its group and forgets the object, so the destructor does not call into
// one that is gone.
void CDSoundEngine::_soundSourcePreRelease(CDSoundSource* soundSource)
{
    _lockSource(soundSource->_sourceIndex, false);
    soundSources_.erase(std::remove(soundSources_.begin(), soundSources_.end(), soundSource),
                        soundSources_.end());
}

void CDSoundEngine::stopSound(uint32_t sourceId)
{
    if (!functioning_) return;
    alSourceStop(sourceId);
    alGetError();
}

void CDSoundEngine::pauseSound(uint32_t sourceId)
{
    if (!functioning_) return;
    alSourcePause(sourceId);
    alGetError();
}

void CDSoundEngine::resumeSound(uint32_t sourceId)
{
    if (!functioning_) return;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Only a paused source is started: playing a stopped one would begin its sound again, and a
    // playing one would jump back to the start.
    if (state == AL_PAUSED) alSourcePlay(sourceId);
    alGetError();
}

void CDSoundEngine::stopAllSounds()
{
    for (int i = 0; i < sourceTotal_; ++i) alSourceStop(_sources[i].sourceId);
    alGetError();
}

void CDSoundEngine::pauseAllSounds()
{
    for (int i = 0; i < sourceTotal_; ++i) pauseSound(_sources[i].sourceId);
    alGetError();
}

void CDSoundEngine::resumeAllSounds()
{
    for (int i = 0; i < sourceTotal_; ++i) resumeSound(_sources[i].sourceId);
    alGetError();
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId)
{
    if (!functioning_ || !isGroupValid(sourceGroupId)) return;
    // Shifting drops the lock bit, so sources reserved by a CDSoundSource are stopped as well.
    for (int status : _sourceGroups[static_cast<size_t>(sourceGroupId)].sourceStatuses) {
        alSourceStop(_sources[status >> 1].sourceId);
    }
    alGetError();
}

void CDSoundEngine::defineSourceGroups(CCArray* sourceGroupDefinitions)
{
    if (!sourceGroupDefinitions) return;
    std::vector<int> sizes;
    for (unsigned int i = 0; i < sourceGroupDefinitions->count(); ++i) {
        auto* number = dynamic_cast<CCInteger*>(sourceGroupDefinitions->objectAtIndex(i));
        // An entry that is not a CCInteger becomes a group of size 0, which keeps the group ids
        // equal to the array positions.
        sizes.push_back(number ? number->getValue() : 0);
    }
    defineSourceGroups(sizes.data(), static_cast<int>(sizes.size()));
}

void CDSoundEngine::defineSourceGroups(const int* sourceGroupDefinitions, int total)
{
    _redefineSourceGroups(sourceGroupDefinitions, total);
}

// Sounds are stopped before their groups go away. A null or empty definition then leaves no groups
// at all, and playSound answers kCDNoSource.
void CDSoundEngine::_redefineSourceGroups(const int* definitions, int total)
{
    if (!_sourceGroups.empty()) {
        stopAllSounds();
        _freeSourceGroups();
    }
    _setUpSourceGroups(definitions, total);
}

// Deals the sources out in order, each to one group at most. With 32 sources and sizes 8, 30 and
// 4, the groups get sources 0 to 7, then 8 to 31, then none. The third group still exists, but a
// play in it finds no source.
void CDSoundEngine::_setUpSourceGroups(const int* definitions, int total)
{
    if (!definitions || total <= 0) return;
    _sourceGroups.resize(static_cast<size_t>(total));
    int next = 0;
    for (int g = 0; g < total; ++g) {
        _sourceGroup& group = _sourceGroups[static_cast<size_t>(g)];
        // Sizes past the sources there are would hand out sources that do not exist.
        group.totalSources = std::clamp(definitions[g], 0, sourceTotal_ - next);
        // Shifting by one leaves the lock bit clear.
        for (int i = 0; i < group.totalSources; ++i) group.sourceStatuses.push_back((next + i) << 1);
        next += group.totalSources;
    }
    _sourceGroupTotal = static_cast<uint32_t>(total);
}

void CDSoundEngine::_freeSourceGroups()
{
    _sourceGroups.clear();
    _sourceGroupTotal = 0;
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible)
{
    if (!isGroupValid(sourceGroupId)) return;
    _sourceGroups[static_cast<size_t>(sourceGroupId)].nonInterruptible = isNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled)
{
    if (!isGroupValid(sourceGroupId)) return;
    _sourceGroups[static_cast<size_t>(sourceGroupId)].silenced = enabled;
    if (enabled) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId)
{
    if (!isGroupValid(sourceGroupId)) return false;
    return _sourceGroups[static_cast<size_t>(sourceGroupId)].silenced;
}

float CDSoundEngine::masterGain()
{
    // While muted the listener's gain is 0, so the stored gain is reported instead.
    if (mute_) return _preMuteGain;
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

// While muted the new gain is only stored: a gain of 0.5, muted, set to 0.8 and unmuted comes back
// as 0.8.
void CDSoundEngine::setMasterGain(float newGainValue)
{
    if (mute_) {
        _preMuteGain = newGainValue;
    } else {
        alListenerf(AL_GAIN, newGainValue);
    }
}

void CDSoundEngine::setMute(bool muteValue)
{
    if (muteValue == mute_) return;
    if (muteValue) {
        // The gain is read before mute_ is set, because masterGain would otherwise return the old
        // stored value.
        _preMuteGain = masterGain();
        mute_ = true;
        alListenerf(AL_GAIN, 0.0f);
    } else {
        // mute_ is cleared first, or setMasterGain would store the gain again without applying it.
        mute_ = false;
        setMasterGain(_preMuteGain);
    }
}

void CDSoundEngine::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    // Disabling cuts off what is playing and makes playSound refuse. Enabling again does not bring
    // the stopped sounds back.
    if (!enabled_) stopAllSounds();
}
