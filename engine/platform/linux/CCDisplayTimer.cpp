/*
 * Divides screen refreshes down to the wanted rate: the run loop holds the timer, and refresh runs
 * the action once per frameInterval_ calls.
 */
#include "platform/linux/CCDisplayTimer.h"

#include "platform/linux/CCRunLoop.h"

std::shared_ptr<CCDisplayTimer> CCDisplayTimer::create(Action action)
{
    return std::shared_ptr<CCDisplayTimer>(new CCDisplayTimer(std::move(action)));
}

void CCDisplayTimer::setFrameInterval(int interval)
{
    frameInterval_ = interval < 1 ? 1 : interval;
}

void CCDisplayTimer::addToRunLoop(CCRunLoop* loop)
{
    if (!valid_ || loop == nullptr || loop == loop_) return;
    if (loop_ != nullptr) loop_->removeTimer(this);
    loop_ = loop;
    // shared_from_this needs a shared_ptr owner, which create provides.
    loop->addTimer(shared_from_this());
}

void CCDisplayTimer::invalidate()
{
    valid_ = false;
    if (loop_ != nullptr) {
        CCRunLoop* loop = loop_;
        // Cleared before the removal, so a nested invalidate finds no loop to leave.
        loop_ = nullptr;
        loop->removeTimer(this);
    }
}

void CCDisplayTimer::refresh()
{
    if (!valid_) return;
    // With interval 3, counts 1 and 2 return and the third fires.
    if (++refreshes_ < frameInterval_) return;
    refreshes_ = 0;
    if (action_) action_();
}
