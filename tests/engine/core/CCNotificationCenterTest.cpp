/*
 * Checks how CCNotificationCenter registers and removes observers, and what a single
 * CCNotificationObserver stores. No notification is posted: the tests ask observerExisted()
 * instead, so the listener's methods stay empty and serve only as two distinct selectors. The
 * centre is shared between tests, so the fixture purges it after each one.
 */
#include <gtest/gtest.h>

#include "CountedObject.h"
#include "engine.h"

namespace {

const char* const kForeground = "event_come_to_foreground";

class Listener : public CCObject
{
public:
    void first(CCObject*) {}
    void second(CCObject*) {}
};

class CCNotificationCenterTest : public PoolTest
{
protected:
    void TearDown() override
    {
        // The centre does not retain its targets, so it has to go before the fixture destroys a
        // and b.
        CCNotificationCenter::purgeNotificationCenter();
        PoolTest::TearDown();
    }

    // Fetched anew on each call, because a purge in the middle of a test would leave a stored
    // pointer dangling.
    CCNotificationCenter* centre() { return CCNotificationCenter::sharedNotificationCenter(); }

    Listener a;
    Listener b;
};

TEST_F(CCNotificationCenterTest, TargetObservesANameAtMostOnce)
{
    centre()->addObserver(&a, static_cast<SEL_CallFuncO>(&Listener::first), kForeground, nullptr);
    centre()->addObserver(&a, static_cast<SEL_CallFuncO>(&Listener::second), kForeground, nullptr);
    EXPECT_TRUE(centre()->observerExisted(&a, kForeground));

    // Had the second registration been kept, one removal would leave an observation behind.
    centre()->removeObserver(&a, kForeground);
    EXPECT_FALSE(centre()->observerExisted(&a, kForeground));
}

TEST_F(CCNotificationCenterTest, ObservationsAreKeptPerTargetAndExactName)
{
    centre()->addObserver(&a, static_cast<SEL_CallFuncO>(&Listener::first), kForeground, nullptr);
    centre()->addObserver(&b, static_cast<SEL_CallFuncO>(&Listener::first), kForeground, nullptr);
    centre()->addObserver(&a, static_cast<SEL_CallFuncO>(&Listener::first), "other", nullptr);

    // Names must match in case and in full length: the next one lacks only the final letter and is
    // not found either.
    EXPECT_FALSE(centre()->observerExisted(&a, "Event_Come_To_Foreground"));
    EXPECT_FALSE(centre()->observerExisted(&a, "event_come_to_foregroun"));
    // A name in the wrong case removes nothing, so the registration is still there on the next
    // line.
    centre()->removeObserver(&a, "EVENT_COME_TO_FOREGROUND");
    EXPECT_TRUE(centre()->observerExisted(&a, kForeground));

    centre()->removeObserver(&a, kForeground);
    EXPECT_FALSE(centre()->observerExisted(&a, kForeground));
    EXPECT_TRUE(centre()->observerExisted(&b, kForeground));
    EXPECT_TRUE(centre()->observerExisted(&a, "other"));

    // Removing what is not there changes nothing.
    centre()->removeObserver(&a, kForeground);
    centre()->removeObserver(&a, nullptr);
    EXPECT_TRUE(centre()->observerExisted(&b, kForeground));
}

TEST_F(CCNotificationCenterTest, TargetsAreNotRetained)
{
    // b is passed as the notification's object, so one registration tests both pointers. Draining
    // first leaves only lasting references in the counts.
    centre()->addObserver(&a, static_cast<SEL_CallFuncO>(&Listener::first), kForeground, &b);
    drain();
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(b.retainCount(), 1u);
}

TEST_F(CCNotificationCenterTest, NullNameIsNotRegistered)
{
    centre()->addObserver(&a, static_cast<SEL_CallFuncO>(&Listener::first), nullptr, nullptr);
    // The null name is not stored as an empty one either, hence the second lookup.
    EXPECT_FALSE(centre()->observerExisted(&a, nullptr));
    EXPECT_FALSE(centre()->observerExisted(&a, ""));
}

TEST_F(CCNotificationCenterTest, PurgeLeavesAFreshEmptyCentre)
{
    centre()->addObserver(&a, static_cast<SEL_CallFuncO>(&Listener::first), kForeground, nullptr);
    CCNotificationCenter::purgeNotificationCenter();
    // The second purge runs with no centre left and must do nothing.
    CCNotificationCenter::purgeNotificationCenter();

    EXPECT_FALSE(centre()->observerExisted(&a, kForeground));
    centre()->addObserver(&a, static_cast<SEL_CallFuncO>(&Listener::first), kForeground, nullptr);
    EXPECT_TRUE(centre()->observerExisted(&a, kForeground));
}

TEST(CCNotificationObserverTest, KeepsItsOwnCopyOfTheName)
{
    Listener target;
    char name[] = "event_come_to_foreground";
    CCNotificationObserver observer(&target, static_cast<SEL_CallFuncO>(&Listener::second), name, nullptr);
    // An observer that kept the caller's pointer would now report "Xvent_come_to_foreground".
    name[0] = 'X';

    EXPECT_STREQ(observer.getName(), "event_come_to_foreground");
    EXPECT_EQ(observer.getTarget(), &target);
    EXPECT_EQ(observer.getSelector(), static_cast<SEL_CallFuncO>(&Listener::second));
    EXPECT_EQ(observer.getObject(), nullptr);
    EXPECT_EQ(observer.getHandler(), 0);
}

}  // namespace
