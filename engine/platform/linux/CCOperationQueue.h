#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

// Runs operations one after another on a background thread of its own, started with the first
// operation. Destroying the queue lets the queued operations finish first; an operation may
// destroy its own queue, and from the moment such an operation can run no other thread may use
// the queue.
class CCOperationQueue
{
public:
    using Operation = std::function<void()>;

    CCOperationQueue();
    ~CCOperationQueue();
    CCOperationQueue(const CCOperationQueue&) = delete;
    CCOperationQueue& operator=(const CCOperationQueue&) = delete;

    void addOperation(Operation operation);
    // Returns when every operation added so far has run. From an operation it returns at once
    // (waiting there would wait for itself).
    void waitUntilAllOperationsAreFinished();
    // Operations queued or running.
    size_t getOperationCount() const;

private:
    struct State;
    static void work(std::shared_ptr<State> state);

    // Shared with the worker, which may outlive the queue object.
    std::shared_ptr<State> state_;
    std::thread worker_;
};
