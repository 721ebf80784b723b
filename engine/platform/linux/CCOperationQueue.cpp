/*
 * Callers append operations to a deque, and one worker thread takes them from the front and runs
 * each with the mutex released. The queue object and the thread both hold the state by shared_ptr,
 * so the thread can finish after the object is gone. wake signals new work or stopping; idle
 * signals a drained deque.
 */
#include "platform/linux/CCOperationQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct CCOperationQueue::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Operation> pending;
    bool busy = false;
    bool stopping = false;
    std::thread::id worker;
};

CCOperationQueue::CCOperationQueue() : state_(std::make_shared<State>()) {}

CCOperationQueue::~CCOperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    if (!worker_.joinable()) return;
    if (worker_.get_id() == std::this_thread::get_id()) {
        worker_.detach();  // the thread ends by itself after this operation and the rest
    } else {
        worker_.join();
    }
}

void CCOperationQueue::addOperation(Operation operation)
{
    if (!operation) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->pending.push_back(std::move(operation));
        // The worker needs this mutex before it can take an operation, so its id is stored by the
        // time an operation can wait on the queue or destroy it.
        if (!worker_.joinable()) {
            worker_ = std::thread(&CCOperationQueue::work, state_);
            state_->worker = worker_.get_id();
        }
    }
    state_->wake.notify_one();
}

void CCOperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (state_->worker == std::this_thread::get_id()) return;
    state_->idle.wait(lock, [this] { return state_->pending.empty() && !state_->busy; });
}

size_t CCOperationQueue::getOperationCount() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->pending.size() + (state_->busy ? 1 : 0);
}

void CCOperationQueue::work(std::shared_ptr<State> state)
{
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->stopping || !state->pending.empty(); });
        if (state->pending.empty()) return;  // stopping, and nothing left to run
        Operation operation = std::move(state->pending.front());
        state->pending.pop_front();
        state->busy = true;
        lock.unlock();
        operation();
        // Captured objects die here, unlocked, so their destructors may call the queue; busy is
        // still set, so waiters return only after that.
        operation = nullptr;
        lock.lock();
        state->busy = false;
        if (state->pending.empty()) state->idle.notify_all();
    }
}
