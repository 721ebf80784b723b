/*
 * Checks the registry that passes named notifications from a poster to its observers, first on one
 * thread and then across several. Observers are keyed by an address, so the tests use plain local
 * variables as keys and record the calls in a log. A post runs its observers before it returns and
 * on the thread that posted, and the registry may be changed from inside a call. Removal from
 * another thread has to wait for a call in progress, so that an observer's data can be destroyed
 * once the removal has returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/CCPlatformNotificationCenter.h"

TEST(CCPlatformNotificationCenterTest, PostReachesTheObserversOfThatNameInOrder)
{
    CCPlatformNotificationCenter center;
    std::vector<std::string> log;
    int a = 0;
    int b = 0;
    center.addObserver(&a, "ping", [&](const CCPlatformNotification& n) {
        // any_cast throws unless the type matches exactly; this works because "ping" is posted
        // with an int.
        log.push_back("a:" + n.name + ":" + std::to_string(std::any_cast<int>(n.userInfo)));
    });
    center.addObserver(&b, "ping", [&](const CCPlatformNotification&) { log.push_back("b"); });
    center.addObserver(&b, "pong", [&](const CCPlatformNotification& n) {
        log.push_back(n.userInfo.has_value() ? "pong with info" : "pong");
    });
    // A second registration of the same key and name adds to the first instead of replacing it,
    // and keeps its own place after b.
    center.addObserver(&a, "ping", [&](const CCPlatformNotification&) { log.push_back("a again"); });

    center.postNotification("ping", 5);
    center.postNotification("pong");
    center.postNotification("nobody");
    EXPECT_EQ(log, (std::vector<std::string>{"a:ping:5", "b", "a again", "pong"}));
}

TEST(CCPlatformNotificationCenterTest, RemovingByNameOrWholly)
{
    CCPlatformNotificationCenter center;
    std::vector<std::string> log;
    int a = 0;
    int b = 0;
    center.addObserver(&a, "x", [&](const CCPlatformNotification&) { log.push_back("a.x"); });
    center.addObserver(&a, "y", [&](const CCPlatformNotification&) { log.push_back("a.y"); });
    center.addObserver(&a, "x", [&](const CCPlatformNotification&) { log.push_back("a.x2"); });
    center.addObserver(&b, "x", [&](const CCPlatformNotification&) { log.push_back("b.x"); });

    center.removeObserver(&a, "x");  // both of a's registrations for x
    center.removeObserver(&b, "y");  // b never observed y: nothing happens
    center.postNotification("x");
    center.postNotification("y");
    EXPECT_EQ(log, (std::vector<std::string>{"b.x", "a.y"}));

    log.clear();
    center.removeObserver(&a);
    center.removeObserver(&b);
    center.postNotification("x");
    center.postNotification("y");
    EXPECT_TRUE(log.empty());
}

TEST(CCPlatformNotificationCenterTest, ObserversMayChangeTheRegistryWhileBeingCalled)
{
    CCPlatformNotificationCenter center;
    std::vector<std::string> log;
    int a = 0;
    int b = 0;
    int c = 0;
    center.addObserver(&a, "n", [&](const CCPlatformNotification&) {
        log.push_back("a");
        center.removeObserver(&a);  // itself
        center.removeObserver(&b);  // a later one: not called for this post
        center.addObserver(&c, "n", [&](const CCPlatformNotification&) { log.push_back("c"); });
        center.postNotification("inner");  // posting again from an observer
    });
    center.addObserver(&b, "n", [&](const CCPlatformNotification&) { log.push_back("b"); });
    center.addObserver(&b, "inner", [&](const CCPlatformNotification&) { log.push_back("inner"); });

    // Only a is logged: b was removed before its turn, c joined too late for this post, and
    // "inner" found no observer because removing b took that registration too.
    center.postNotification("n");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // Now c is the only one left for "n".
    center.postNotification("n");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST(CCPlatformNotificationCenterTest, RepostingAKeptNotificationCarriesItsInfo)
{
    CCPlatformNotificationCenter center;
    std::vector<double> seen;
    CCPlatformNotification kept;
    center.addObserver(&seen, "keyboard", [&](const CCPlatformNotification& n) {
        seen.push_back(std::any_cast<double>(n.userInfo));
        // The copy keeps name and info beyond the call, so it can be posted as a whole below.
        kept = n;
    });
    center.postNotification("keyboard", 0.25);
    center.postNotification(kept);
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0.25}));
}

TEST(CCPlatformNotificationCenterTest, ObserversRunOnThePostingThread)
{
    CCPlatformNotificationCenter center;
    std::thread::id ranOn;
    center.addObserver(&ranOn, "n",
                       [&](const CCPlatformNotification&) { ranOn = std::this_thread::get_id(); });
    std::thread poster([&] { center.postNotification("n"); });
    // Read before join, after which the thread object no longer has an id.
    const std::thread::id posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(ranOn, posterId);
}

TEST(CCPlatformNotificationCenterTest, RemovalWaitsForACallInProgressOnAnotherThread)
{
    CCPlatformNotificationCenter center;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> removed{false};
    std::atomic<bool> removedBeforeTheCallEnded{false};
    int observer = 0;
    center.addObserver(&observer, "n", [&](const CCPlatformNotification&) {
        entered = true;
        while (!release) std::this_thread::yield();
        // Still inside the call: if the removal had already returned, removed would be true here.
        removedBeforeTheCallEnded = removed.load();
    });
    std::thread poster([&] { center.postNotification("n"); });
    while (!entered) std::this_thread::yield();

    // Shows that the remover is about to call removeObserver. The observer is held in its loop
    // until then, so the removal starts while the call is in progress.
    std::atomic<bool> removing{false};
    std::thread remover([&] {
        removing = true;
        center.removeObserver(&observer);
        removed = true;
    });
    while (!removing) std::this_thread::yield();
    release = true;
    poster.join();
    remover.join();
    EXPECT_FALSE(removedBeforeTheCallEnded);
    EXPECT_TRUE(removed);
}

TEST(CCPlatformNotificationCenterTest, ConcurrentPostsAndChangesStayConsistent)
{
    CCPlatformNotificationCenter center;
    std::atomic<int> calls{0};
    int stable = 0;
    center.addObserver(&stable, "n", [&](const CCPlatformNotification&) { ++calls; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // A key of its own for this thread, unregistered again in every round and so gone from
            // the registry before the variable is.
            int own = 0;
            for (int i = 0; i < 500; ++i) {
                if (t % 2 == 0) {
                    center.postNotification("n");
                } else {
                    center.addObserver(&own, "n", [](const CCPlatformNotification&) {});
                    center.removeObserver(&own, "n");
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Threads 0 and 2 post 500 times each, and the stable observer must hear every post despite
    // the changes made by threads 1 and 3.
    EXPECT_EQ(calls, 1000);
}

TEST(CCPlatformNotificationCenterTest, DefaultCenterIsShared)
{
    EXPECT_EQ(CCPlatformNotificationCenter::defaultCenter(), CCPlatformNotificationCenter::defaultCenter());
}
