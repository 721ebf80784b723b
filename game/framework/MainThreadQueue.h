#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Work handed to the main thread: any thread posts, the main loop drains once a frame, so the
// outside clients' callbacks all run on the main thread.
class MainThreadQueue
{
public:
    using Task = std::function<void()>;

    void post(Task task);
    // Runs what was posted before the call, in order; tasks posted meanwhile wait for the next.
    // Returns how many ran.
    size_t drain();
    size_t pending();

private:
    std::mutex m_mutex;
    std::vector<Task> m_tasks;
};
