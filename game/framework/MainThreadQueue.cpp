/*
 * Keeps posted tasks in a list under a mutex and runs them outside it.
 */
#include "framework/MainThreadQueue.h"

#include <utility>

void MainThreadQueue::post(Task task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

size_t MainThreadQueue::drain()
{
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping lets tasks run unlocked, so one may post without deadlocking.
        tasks.swap(m_tasks);
    }
    for (Task& task : tasks) task();
    return tasks.size();
}

size_t MainThreadQueue::pending()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.size();
}
