#include "platform/linux/CCRunLoop.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/linux/CCClock.h"
#include "platform/linux/CCDisplayTimer.h"
#include "platform/linux/CCEventPump.h"
#include "platform/linux/CCGLWindow.h"

CCRunLoop::CCRunLoop()
{
    pacer_.setSleeper([this](CCClock& clock, const CCClockTime& deadline, const CCClockTime& earliest) {
        return sleepUntil(clock, deadline, earliest);
    });
}

CCRunLoop::~CCRunLoop()
{
    // Timers kept elsewhere must not point back at a loop that is gone.
    for (const auto& timer : timers_) timer->loop_ = nullptr;
}

CCRunLoop* CCRunLoop::sharedRunLoop()
{
    // Never destroyed: the shared services refer to one another and may be reached during exit.
    static CCRunLoop* const loop = new CCRunLoop;
    return loop;
}

void CCRunLoop::setWindow(CCGLWindow* window)
{
    window_ = window;
    presentsSeen_ = window != nullptr ? window->getPresentCount() : 0;
    frameWork_.reset();
}

void CCRunLoop::addTimer(std::shared_ptr<CCDisplayTimer> timer)
{
    timers_.push_back(std::move(timer));
}

void CCRunLoop::removeTimer(CCDisplayTimer* timer)
{
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(),
                       [timer](const std::shared_ptr<CCDisplayTimer>& t) { return t.get() == timer; }),
        timers_.end());
}

void CCRunLoop::wake()
{
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        woken_ = true;
    }
    wakeCondition_.notify_one();
}

bool CCRunLoop::sleepUntil(CCClock& clock, const CCClockTime& deadline, const CCClockTime& earliest)
{
    // Only the system clock's time passes while the thread waits; any other clock only sees the
    // wakes made before the wait.
    const bool realTime = dynamic_cast<CCSystemClock*>(&clock) != nullptr;
    bool woken = false;
    {
        std::unique_lock<std::mutex> lock(wakeMutex_);
        const int64_t left = deadline.totalMicroseconds() - clock.now().totalMicroseconds();
        if (realTime && !woken_ && left > 0)
            wakeCondition_.wait_for(lock, std::chrono::microseconds(left), [this] { return woken_; });
        woken = std::exchange(woken_, false);
    }
    if (woken && clock.now().totalMicroseconds() < deadline.totalMicroseconds()) {
        if (clock.now().totalMicroseconds() < earliest.totalMicroseconds()) clock.sleepUntil(earliest);
        return true;
    }
    clock.sleepUntil(deadline);
    return false;
}

void CCRunLoop::step()
{
    bool presented = false;
    if (window_ != nullptr) {
        const uint64_t presents = window_->getPresentCount();
        presented = presents != presentsSeen_;
        presentsSeen_ = presents;
        pacer_.setVsync(window_->hasVsync());
    } else {
        pacer_.setVsync(false);
    }
    CCClock* const clock = CCClock::shared();  // the window's presents are on this clock too
    const int64_t waitBegan = clock->now().totalMicroseconds();
    pacer_.waitForNextTick(presented);
    frameWork_.waited(clock->now().totalMicroseconds() - waitBegan);

    if (pump_ != nullptr) pump_->pump();

    // Actions may add or invalidate timers; the copy keeps every timer of this refresh alive,
    // and an invalidated one is skipped.
    const std::vector<std::shared_ptr<CCDisplayTimer>> due = timers_;
    for (const auto& timer : due) timer->refresh();

    if (window_ != nullptr && window_->getPresentCount() != presentsSeen_)
        frameWork_.presented(window_->getLastPresentBegan(), window_->getLastPresentEnded());
}

void CCRunLoop::run()
{
    running_ = true;
    stopRequested_ = false;
    while (!stopRequested_) step();
    stopRequested_ = false;
    running_ = false;
}
