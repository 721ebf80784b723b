#include <gtest/gtest.h>

#include "CountedObject.h"
#include "engine.h"

using CCPoolManagerTest = PoolTest;

TEST_F(CCPoolManagerTest, AutoreleaseBeforeAnyPoolCreatesTheBasePool)
{
    std::atomic<int> destroyed{0};
    auto* object = new CountedObject(destroyed);
    EXPECT_EQ(object->autorelease(), object);
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(object->autoreleaseCount(), 1u);
    drain();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CCPoolManagerTest, ObjectAutoreleasedTwiceIsReleasedTwice)
{
    std::atomic<int> destroyed{0};
    auto* object = new CountedObject(destroyed);
    object->retain();
    object->autorelease();
    object->autorelease();
    EXPECT_EQ(object->autoreleaseCount(), 2u);
    EXPECT_EQ(object->retainCount(), 2u);

    // A holder keeps it alive through the drain.
    CCArray* holder = new CCArray();
    holder->addObject(object);
    drain();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(object->autoreleaseCount(), 0u);
    holder->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CCPoolManagerTest, PopKeepsTheBasePoolAndRemovesPushedPools)
{
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    manager->push();
    std::atomic<int> destroyed{0};
    CCObject* inBase = (new CountedObject(destroyed))->autorelease();
    inBase->retain();

    manager->push();
    (new CountedObject(destroyed))->autorelease();
    manager->pop();  // drains and destroys the pushed pool only
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(inBase->retainCount(), 2u);

    // The base pool is current again: later autoreleases land in it, and popping it only
    // drains it, so it keeps serving.
    (new CountedObject(destroyed))->autorelease();
    manager->pop();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(inBase->retainCount(), 1u);
    (new CountedObject(destroyed))->autorelease();
    manager->pop();
    EXPECT_EQ(destroyed, 3);
    inBase->release();
    EXPECT_EQ(destroyed, 4);
}

TEST_F(CCPoolManagerTest, PopWithoutAnyPoolDoesNothing)
{
    CCPoolManager::sharedPoolManager()->pop();
    std::atomic<int> destroyed{0};
    (new CountedObject(destroyed))->autorelease();
    drain();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CCPoolManagerTest, ObjectDestroyedBeforeTheDrainLeavesThePool)
{
    std::atomic<int> destroyed{0};
    auto* object = new CountedObject(destroyed);
    object->retain();
    object->autorelease();
    object->autorelease();
    // The pool's two references are given back early, as a create function does after a failed
    // init; the object dies now.
    object->release();
    object->release();
    EXPECT_EQ(destroyed, 1);
    auto* survivor = new CountedObject(destroyed);
    survivor->autorelease();
    drain();  // touching the dead object here would be a use after free
    EXPECT_EQ(destroyed, 2);
}

TEST_F(CCPoolManagerTest, PurgeDrainsEveryPoolAndDestroysThem)
{
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    std::atomic<int> destroyed{0};
    (new CountedObject(destroyed))->autorelease();
    manager->push();
    (new CountedObject(destroyed))->autorelease();
    manager->push();
    (new CountedObject(destroyed))->autorelease();
    CCPoolManager::purgePoolManager();
    EXPECT_EQ(destroyed, 3);
    EXPECT_NE(CCPoolManager::sharedPoolManager(), nullptr);
}

TEST_F(CCPoolManagerTest, DrainDestroysObjectsWhoseDestructorsReleaseOthers)
{
    // A container autoreleased after its contents: draining releases it first (last to first)
    // and its destructor releases the contents the pool also holds.
    std::atomic<int> destroyed{0};
    CCObject* content = (new CountedObject(destroyed))->autorelease();
    CCArray* array = CCArray::create();
    array->addObject(content);
    drain();
    EXPECT_EQ(destroyed, 1);
}
