#pragma once

#include <functional>
#include <memory>

class CCRunLoop;

// Fires an action on every n-th screen refresh of the run loop it is added to. The loop holds
// the timer until it is invalidated, so a timer may invalidate (and drop) itself from its own
// action.
class CCDisplayTimer : public std::enable_shared_from_this<CCDisplayTimer>
{
public:
    using Action = std::function<void()>;

    static std::shared_ptr<CCDisplayTimer> create(Action action);

    // Refreshes per firing; values below 1 count as 1.
    void setFrameInterval(int interval);
    int getFrameInterval() const { return frameInterval_; }

    // A timer belongs to one loop; adding it to another moves it. An invalidated timer is
    // never added again.
    void addToRunLoop(CCRunLoop* loop);
    // Takes the timer off its loop; the action does not run again.
    void invalidate();
    bool isValid() const { return valid_; }

private:
    friend class CCRunLoop;
    explicit CCDisplayTimer(Action action) : action_(std::move(action)) {}
    // One screen refresh.
    void refresh();

    Action action_;
    int frameInterval_ = 1;
    int refreshes_ = 0;
    bool valid_ = true;
    CCRunLoop* loop_ = nullptr;
};
