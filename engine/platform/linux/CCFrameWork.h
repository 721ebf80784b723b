#pragma once

#include <cstdint>

// The main thread's own work in a frame: the time from the end of one present to the start of
// the next, less the time it waited for the refresh meanwhile. Times are microseconds of one clock.
class CCFrameWork
{
public:
    // The thread waited this long for the refresh (or for a wake).
    void waited(int64_t micros) { waited_ += micros; }
    // A present ran from began to ended: it closes the frame before it, and the next one opens.
    void presented(int64_t began, int64_t ended);
    // Starts over, as before the first present.
    void reset();

    // The work of the last frame closed; 0 until a frame has closed.
    int64_t last() const { return last_; }
    // Frames closed so far; the first present opens the first frame and closes none.
    uint64_t count() const { return count_; }

private:
    bool open_ = false;
    int64_t opened_ = 0;
    int64_t waited_ = 0;
    int64_t last_ = 0;
    uint64_t count_ = 0;
};
