#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LinuxAudioDecoder;
class LinuxAudioPlayer;

// Hears a player's events on the main thread.
class LinuxAudioPlayerDelegate
{
public:
    virtual ~LinuxAudioPlayerDelegate() = default;
    // The sound ran out after its loops; successfully is false when decoding failed midway.
    virtual void audioPlayerDidFinishPlaying(LinuxAudioPlayer* /*player*/, bool /*successfully*/) {}
    // Only a player that was playing hears of an interruption; it is paused by then.
    virtual void audioPlayerBeginInterruption(LinuxAudioPlayer* /*player*/) {}
    virtual void audioPlayerEndInterruption(LinuxAudioPlayer* /*player*/) {}
};

// Plays one long sound file (music) through an OpenAL streaming source of its own, on the output
// all players share, fed by a feeder thread that decodes a little ahead. Its controls are called
// from the main thread; its events reach the delegate there through the audio pump. Volume and
// the listener gain of the effects do not touch each other.
class LinuxAudioPlayer
{
public:
    // Opens the file for decoding and an output for it; null, with the reason in error (when
    // given), when either fails.
    static std::unique_ptr<LinuxAudioPlayer> create(const std::string& path, std::string* error);
    ~LinuxAudioPlayer();
    LinuxAudioPlayer(const LinuxAudioPlayer&) = delete;
    LinuxAudioPlayer& operator=(const LinuxAudioPlayer&) = delete;

    void setDelegate(LinuxAudioPlayerDelegate* delegate) { delegate_ = delegate; }
    LinuxAudioPlayerDelegate* delegate() const { return delegate_; }

    // Decodes the first part of the sound so that play starts at once.
    bool prepareToPlay();
    // Starts, or goes on from where the sound was paused or stopped.
    bool play();
    void pause();
    // Like pause: the position is kept.
    void stop();
    // Back to the first sample, playing on when it was playing.
    void rewind();
    bool isPlaying();

    void setVolume(float volume);
    float volume();
    // -1 plays for ever, 0 once, n plays n + 1 times.
    void setNumberOfLoops(int loops);
    int numberOfLoops();

    // One pass of the feeder: takes back the buffers played, decodes into them, restarts a
    // source that ran dry, and hands the end of the sound to the main thread. Any thread.
    void feed();

    // Called by the audio session on the main thread.
    void interruptionBegan();
    void interruptionEnded();

    // Tests: players created from now on start no feeder thread; feed() is called by hand.
    static void setManualFeeding(bool manual);

private:
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };

    LinuxAudioPlayer() = default;
    bool open(const std::string& path, std::string* error);
    // These run with mutex_ held and the player's context current on the thread.
    void takeBackPlayed();
    void fillQueue();
    void resetToStart();
    void startFeeder();
    void feederLoop();
    // Tells the feeder to quit and waits for it; it starts no more.
    void endFeeder();
    // At the process's exit, before the pump and the sound library are taken down.
    static void endFeedersAtExit();

    std::unique_ptr<LinuxAudioDecoder> decoder_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    uint32_t source_ = 0;
    std::vector<uint32_t> buffers_;
    std::vector<uint32_t> freeBuffers_;
    std::vector<unsigned char> chunk_;
    int format_ = 0;

    std::mutex mutex_;
    State state_ = State::Stopped;
    bool endOfData_ = false;
    bool failed_ = false;
    bool dataSinceRewind_ = false;
    int numberOfLoops_ = 0;
    int loopsDone_ = 0;
    float volume_ = 1.0f;
    bool interruptedWhilePlaying_ = false;
    LinuxAudioPlayerDelegate* delegate_ = nullptr;

    std::mutex feederMutex_;
    std::condition_variable feederWake_;
    std::thread feeder_;
    bool quit_ = false;
};
