/*
 * Keeps callbacks in a locked queue that any thread may fill and that drain empties on the thread
 * calling it. Once attached, a display timer drains the queue and then polls the audio session on
 * each tick, so events already posted are delivered before that tick's device check.
 */
#include "platform/linux/LinuxAudioPump.h"

#include <algorithm>

#include "platform/linux/CCDisplayTimer.h"
#include "platform/linux/LinuxAudioSession.h"

LinuxAudioPump* LinuxAudioPump::sharedPump()
{
    static LinuxAudioPump pump;
    return &pump;
}

LinuxAudioPump::~LinuxAudioPump()
{
    // The loop must not run a pump that is gone.
    if (timer_) timer_->invalidate();
}

void LinuxAudioPump::post(const void* owner, std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(Entry{owner, std::move(callback)});
}

// Reaches only entries still queued: one that drain has already popped runs on, and this does not
// wait for it.
void LinuxAudioPump::cancel(const void* owner)
{
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [owner](const Entry& e) { return e.owner == owner; }),
                   entries_.end());
}

size_t LinuxAudioPump::pendingCount()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void LinuxAudioPump::drain()
{
    // One at a time: a callback may cancel the ones behind it (a player that goes away).
    for (;;) {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (entries_.empty()) return;
            callback = std::move(entries_.front().callback);
            entries_.pop_front();
        }
        // Called with the mutex released, since a callback that posts or cancels locks it again.
        callback();
    }
}

void LinuxAudioPump::detachFromRunLoop()
{
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

void LinuxAudioPump::attachToRunLoop(CCRunLoop* loop)
{
    if (timer_ || !loop) return;
    timer_ = CCDisplayTimer::create([this] {
        drain();
        LinuxAudioSession::sharedInstance()->poll();
    });
    timer_->addToRunLoop(loop);
}
