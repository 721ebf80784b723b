#include "platform/linux/LinuxAudioPlayer.h"

// The thread-local context entry points are exported by the library; declare them.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/linux/LinuxAudioDecoder.h"
#include "platform/linux/LinuxAudioDevice.h"
#include "platform/linux/LinuxAudioPump.h"
#include "platform/linux/LinuxAudioSession.h"

namespace {

constexpr int kBufferCount = 4;
// About 0.1 s of 16-bit stereo at 44.1 kHz per buffer.
constexpr size_t kChunkBytes = 16384;
constexpr auto kFeedInterval = std::chrono::milliseconds(20);

std::atomic<bool> g_manualFeeding{false};

// The players whose feeder thread runs. A feeder still running when the process exits would go on
// posting to the pump and calling the sound library while both are taken down: the exit ends the
// feeders listed here first. Taken before a player's own locks.
struct Feeders
{
    std::mutex mutex;
    std::vector<LinuxAudioPlayer*> players;
};

Feeders& feeders()
{
    static Feeders list;
    return list;
}

// Set once the exit has ended the feeders: no feeder starts after that.
std::atomic<bool> g_feedersEnded{false};

// Makes the player's context current on this thread only, leaving the effects' context alone.
class ThreadContext
{
public:
    explicit ThreadContext(void* context) { alcSetThreadContext(static_cast<ALCcontext*>(context)); }
    ~ThreadContext() { alcSetThreadContext(nullptr); }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
};

int formatOf(const LinuxAudioDecoder& decoder)
{
    const bool stereo = decoder.channels() > 1;
    if (decoder.bitsPerSample() == 16) return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
}

// All players stream through one output: opening a device and a context costs more than
// starting a piece of music, and music changes from screen to screen. The output lives while a
// player does.
struct PlayerOutput
{
    std::mutex mutex;
    void* device = nullptr;
    void* context = nullptr;
    int players = 0;
};

PlayerOutput& playerOutput()
{
    static PlayerOutput output;
    return output;
}

bool acquireOutput(void** device, void** context)
{
    PlayerOutput& output = playerOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    if (output.players == 0) {
        void* opened = LinuxAudioDevice::openDevice();
        void* made = LinuxAudioDevice::createContext(opened, 0);
        if (!made) {
            if (opened) LinuxAudioDevice::closeDevice(opened);
            return false;
        }
        output.device = opened;
        output.context = made;
        LinuxAudioSession::sharedInstance()->watchDevice(opened);
    }
    ++output.players;
    *device = output.device;
    *context = output.context;
    return true;
}

void releaseOutput()
{
    PlayerOutput& output = playerOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    if (output.players == 0 || --output.players > 0) return;
    alcDestroyContext(static_cast<ALCcontext*>(output.context));
    LinuxAudioSession::sharedInstance()->unwatchDevice(output.device);
    LinuxAudioDevice::closeDevice(output.device);
    output.device = nullptr;
    output.context = nullptr;
}

}  // namespace

void LinuxAudioPlayer::setManualFeeding(bool manual)
{
    g_manualFeeding = manual;
}

std::unique_ptr<LinuxAudioPlayer> LinuxAudioPlayer::create(const std::string& path, std::string* error)
{
    std::unique_ptr<LinuxAudioPlayer> player(new LinuxAudioPlayer());
    if (!player->open(path, error)) return nullptr;
    return player;
}

bool LinuxAudioPlayer::open(const std::string& path, std::string* error)
{
    decoder_ = LinuxAudioDecoder::open(path);
    if (!decoder_) {
        if (error) *error = "cannot decode " + path;
        return false;
    }
    format_ = formatOf(*decoder_);
    if (!acquireOutput(&device_, &context_)) {
        if (error) *error = "no audio output";
        return false;
    }
    ThreadContext current(context_);
    alGetError();
    alGenSources(1, &source_);
    buffers_.resize(kBufferCount);
    alGenBuffers(kBufferCount, buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        if (error) *error = "no audio source";
        return false;
    }
    freeBuffers_ = buffers_;
    chunk_.resize(kChunkBytes);
    LinuxAudioSession::sharedInstance()->addPlayer(this);
    return true;
}

LinuxAudioPlayer::~LinuxAudioPlayer()
{
    // Once the exit has ended the feeders, the list may be gone.
    if (!g_feedersEnded) {
        Feeders& list = feeders();
        std::lock_guard<std::mutex> lock(list.mutex);
        list.players.erase(std::remove(list.players.begin(), list.players.end(), this), list.players.end());
    }
    endFeeder();
    // Nothing can post for this player any more; what it posted must not run.
    LinuxAudioPump::sharedPump()->cancel(this);
    LinuxAudioSession::sharedInstance()->removePlayer(this);
    if (context_) {
        {
            ThreadContext current(context_);
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
            alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
            alGetError();
        }
        releaseOutput();
    }
}

void LinuxAudioPlayer::takeBackPlayed()
{
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) break;
        freeBuffers_.push_back(buffer);
    }
}

void LinuxAudioPlayer::fillQueue()
{
    while (!freeBuffers_.empty() && !endOfData_) {
        const long got = decoder_->read(chunk_.data(), chunk_.size());
        if (got < 0) {
            failed_ = true;
            endOfData_ = true;
            break;
        }
        if (got == 0) {
            const bool loopAgain = numberOfLoops_ < 0 || loopsDone_ < numberOfLoops_;
            // A sound without a single sample would loop for ever without playing anything.
            if (!loopAgain || !dataSinceRewind_) {
                endOfData_ = true;
                break;
            }
            if (!decoder_->rewind()) {
                failed_ = true;
                endOfData_ = true;
                break;
            }
            ++loopsDone_;
            dataSinceRewind_ = false;
            continue;
        }
        dataSinceRewind_ = true;
        const ALuint buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
        alBufferData(buffer, format_, chunk_.data(), static_cast<ALsizei>(got), decoder_->sampleRate());
        alSourceQueueBuffers(source_, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            failed_ = true;
            endOfData_ = true;
            break;
        }
    }
}

void LinuxAudioPlayer::resetToStart()
{
    alSourceStop(source_);
    // A stopped source gives back every queued buffer; rewound, it counts the buffers queued
    // next as unplayed.
    alSourcei(source_, AL_BUFFER, 0);
    alSourceRewind(source_);
    alGetError();
    freeBuffers_ = buffers_;
    failed_ = !decoder_->rewind();
    endOfData_ = failed_;
    dataSinceRewind_ = false;
    loopsDone_ = 0;
}

bool LinuxAudioPlayer::prepareToPlay()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadContext current(context_);
    if (state_ == State::Stopped && freeBuffers_.size() == buffers_.size()) fillQueue();
    return true;
}

bool LinuxAudioPlayer::play()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ == State::Playing) return true;
        ThreadContext current(context_);
        // A source that ran dry would play its spent buffers again: take them back first.
        takeBackPlayed();
        fillQueue();
        alGetError();
        alSourcePlay(source_);
        if (alGetError() != AL_NO_ERROR) return false;
        state_ = State::Playing;
    }
    startFeeder();
    feederWake_.notify_all();
    return true;
}

void LinuxAudioPlayer::pause()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadContext current(context_);
    alSourcePause(source_);
    alGetError();
    if (state_ == State::Playing) state_ = State::Paused;
}

void LinuxAudioPlayer::stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadContext current(context_);
    alSourcePause(source_);
    alGetError();
    state_ = State::Stopped;
}

void LinuxAudioPlayer::rewind()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadContext current(context_);
    resetToStart();
    fillQueue();
    if (state_ == State::Playing) alSourcePlay(source_);
    alGetError();
}

bool LinuxAudioPlayer::isPlaying()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Playing;
}

void LinuxAudioPlayer::setVolume(float volume)
{
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = volume;
    ThreadContext current(context_);
    alSourcef(source_, AL_GAIN, volume);
    alGetError();
}

float LinuxAudioPlayer::volume()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void LinuxAudioPlayer::setNumberOfLoops(int loops)
{
    std::lock_guard<std::mutex> lock(mutex_);
    numberOfLoops_ = loops;
}

int LinuxAudioPlayer::numberOfLoops()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return numberOfLoops_;
}

void LinuxAudioPlayer::feed()
{
    bool finished = false;
    bool successfully = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::Playing) return;
        ThreadContext current(context_);
        takeBackPlayed();
        fillQueue();
        ALint state = 0;
        ALint queued = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        if (state != AL_PLAYING) {
            if (queued > 0) {
                // Started late or ran dry while the feeder was away.
                alSourcePlay(source_);
            } else if (endOfData_) {
                finished = true;
                successfully = !failed_;
                state_ = State::Stopped;
                // Played out: the next play starts from the beginning.
                resetToStart();
            }
        }
        alGetError();
    }
    if (finished) {
        LinuxAudioPump::sharedPump()->post(this, [this, successfully] {
            if (delegate_) delegate_->audioPlayerDidFinishPlaying(this, successfully);
        });
    }
}

void LinuxAudioPlayer::startFeeder()
{
    if (g_manualFeeding || g_feedersEnded) return;
    // What a feeder uses is made before the exit's handler is registered, so that it is destroyed
    // only after the handler has ended the feeders.
    static const bool endedAtExit = [] {
        feeders();
        LinuxAudioPump::sharedPump();
        return std::atexit(&LinuxAudioPlayer::endFeedersAtExit) == 0;
    }();
    static_cast<void>(endedAtExit);
    Feeders& list = feeders();
    std::lock_guard<std::mutex> listLock(list.mutex);
    if (g_feedersEnded) return;
    std::lock_guard<std::mutex> lock(feederMutex_);
    if (feeder_.joinable() || quit_) return;
    list.players.push_back(this);
    feeder_ = std::thread([this] { feederLoop(); });
}

void LinuxAudioPlayer::endFeeder()
{
    {
        std::lock_guard<std::mutex> lock(feederMutex_);
        quit_ = true;
    }
    feederWake_.notify_all();
    if (feeder_.joinable()) feeder_.join();
}

void LinuxAudioPlayer::endFeedersAtExit()
{
    Feeders& list = feeders();
    // Held throughout: a player going meanwhile waits here before it touches its feeder.
    std::lock_guard<std::mutex> lock(list.mutex);
    g_feedersEnded = true;
    for (LinuxAudioPlayer* player : list.players) {
        player->endFeeder();
        // Nothing refills its queue any more: the music stops rather than run dry.
        player->stop();
    }
    list.players.clear();
}

void LinuxAudioPlayer::feederLoop()
{
    std::unique_lock<std::mutex> lock(feederMutex_);
    while (!quit_) {
        lock.unlock();
        feed();
        lock.lock();
        feederWake_.wait_for(lock, kFeedInterval, [this] { return quit_; });
    }
}

void LinuxAudioPlayer::interruptionBegan()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::Playing) return;
        ThreadContext current(context_);
        alSourcePause(source_);
        alGetError();
        state_ = State::Paused;
        interruptedWhilePlaying_ = true;
    }
    if (delegate_) delegate_->audioPlayerBeginInterruption(this);
}

void LinuxAudioPlayer::interruptionEnded()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!interruptedWhilePlaying_) return;
        interruptedWhilePlaying_ = false;
    }
    if (delegate_) delegate_->audioPlayerEndInterruption(this);
}
