#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class CCDisplayTimer;
class CCRunLoop;

// Hands the audio layer's callbacks from its worker threads to the main thread, which runs them
// on every screen refresh, and lets the audio session look at its devices there.
class LinuxAudioPump
{
public:
    static LinuxAudioPump* sharedPump();

    LinuxAudioPump() = default;
    ~LinuxAudioPump();
    LinuxAudioPump(const LinuxAudioPump&) = delete;
    LinuxAudioPump& operator=(const LinuxAudioPump&) = delete;

    // Any thread. The owner tags the callback so that it can be cancelled.
    void post(const void* owner, std::function<void()> callback);
    // Any thread: drops the owner's callbacks that have not run yet.
    void cancel(const void* owner);
    size_t pendingCount();

    // Main thread: runs the callbacks waiting, in the order they were posted, including those
    // posted meanwhile.
    void drain();

    // Main thread: drains and polls the audio session on every refresh of the loop. Once is
    // enough; later calls do nothing.
    void attachToRunLoop(CCRunLoop* loop);
    // Main thread: takes the pump off its loop; callbacks wait until drained or attached again.
    void detachFromRunLoop();

private:
    struct Entry
    {
        const void* owner;
        std::function<void()> callback;
    };

    std::mutex mutex_;
    std::deque<Entry> entries_;
    std::shared_ptr<CCDisplayTimer> timer_;
};
