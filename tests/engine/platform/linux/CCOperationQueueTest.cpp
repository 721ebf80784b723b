#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/linux/CCOperationQueue.h"

TEST(CCOperationQueueTest, OperationsRunInOrderOnOneBackgroundThread)
{
    CCOperationQueue queue;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 20; ++i) {
        queue.addOperation([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(queue.getOperationCount(), 0u);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(threads[i], threads[0]);
    }
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST(CCOperationQueueTest, DestroyingTheQueueLetsQueuedOperationsFinish)
{
    int done = 0;
    {
        CCOperationQueue queue;
        std::promise<void> gate;
        std::shared_future<void> open = gate.get_future().share();
        queue.addOperation([open] { open.wait(); });
        for (int i = 0; i < 50; ++i) queue.addOperation([&] { ++done; });
        EXPECT_EQ(queue.getOperationCount(), 51u);
        gate.set_value();
    }
    EXPECT_EQ(done, 50);
}

TEST(CCOperationQueueTest, AnOperationMayDestroyItsOwnQueueAndWaitInsideIt)
{
    auto* queue = new CCOperationQueue;
    // Once the deleting operation may run, nobody else may touch the queue: everything is added
    // first, and the gate opened last.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    // Shared with the operation, so that the promise outlives its own set_value on the worker.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    queue->addOperation([queue, open] {
        open.wait();
        queue->waitUntilAllOperationsAreFinished();  // would wait for itself: returns at once
        delete queue;
    });
    queue->addOperation([finished] { finished->set_value(); });  // still runs after the delete
    gate.set_value();
    done.wait();
}

TEST(CCOperationQueueTest, EmptyQueueHasNoThreadToWaitFor)
{
    CCOperationQueue queue;
    queue.waitUntilAllOperationsAreFinished();
    queue.addOperation(nullptr);
    EXPECT_EQ(queue.getOperationCount(), 0u);
}
