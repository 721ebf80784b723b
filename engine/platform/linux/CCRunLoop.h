#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/linux/CCFramePacer.h"
#include "platform/linux/CCFrameWork.h"

class CCDisplayTimer;
class CCEventPump;
class CCGLWindow;

// The main thread's loop: once per screen refresh it waits for the refresh (frame pacer),
// delivers pending window and input events, and fires the display timers that are due.
// Main thread only, but for wake.
class CCRunLoop
{
public:
    CCRunLoop();
    ~CCRunLoop();
    CCRunLoop(const CCRunLoop&) = delete;
    CCRunLoop& operator=(const CCRunLoop&) = delete;

    // The loop of the main thread, created on first use.
    static CCRunLoop* sharedRunLoop();

    // Presents and vsync are read from this window (not owned; null: none). Set it back to
    // null before the window is destroyed; the same holds for the pump.
    void setWindow(CCGLWindow* window);
    // Events are pumped from here once per refresh (not owned; null: none).
    void setEventPump(CCEventPump* pump) { pump_ = pump; }
    CCFramePacer& getPacer() { return pacer_; }
    // The work of the frames the window presented, less the waits for the refresh.
    const CCFrameWork& getFrameWork() const { return frameWork_; }

    // One screen refresh. With a manual clock the wait only moves the clock, so tests advance
    // frames exactly without sleeping.
    void step();
    // Steps until stop() is called (from a timer's action or an event listener).
    void run();
    void stop() { stopRequested_ = true; }
    bool isRunning() const { return running_; }

    size_t getTimerCount() const { return timers_.size(); }

    // Something arrived that the next frame handles (a reply from a server): the refresh under
    // way, or the next one when none is, comes early, half a refresh after the last at the
    // soonest. Nothing else runs within the wait. Any thread.
    void wake();

private:
    friend class CCDisplayTimer;
    void addTimer(std::shared_ptr<CCDisplayTimer> timer);
    void removeTimer(CCDisplayTimer* timer);
    bool sleepUntil(CCClock& clock, const CCClockTime& deadline, const CCClockTime& earliest);

    std::vector<std::shared_ptr<CCDisplayTimer>> timers_;
    CCFramePacer pacer_;
    CCFrameWork frameWork_;
    CCGLWindow* window_ = nullptr;
    CCEventPump* pump_ = nullptr;
    uint64_t presentsSeen_ = 0;
    bool running_ = false;
    bool stopRequested_ = false;
    std::mutex wakeMutex_;
    std::condition_variable wakeCondition_;
    bool woken_ = false;  // guarded by wakeMutex_
};
