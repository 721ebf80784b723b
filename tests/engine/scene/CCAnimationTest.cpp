/*
 * Checks the timing, copying and ownership of animations and their frames. The helpers build
 * autoreleased frames that are recognised by their x position and weighted by delay units; an
 * animation's duration is the sum of those units times the delay per unit. Many expectations rest
 * on retain counts: an autoreleased object still counts the pool's reference until the pool is
 * drained. Pointer comparisons tell whether an object is shared with the caller or copied.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine.h"

namespace {

class CCAnimationTest : public testing::Test
{
protected:
    // The shared cache and the pool outlive a single test, so both are dropped here. The pool goes
    // last, so that objects autoreleased up to this point are let go as well.
    void TearDown() override
    {
        CCAnimationCache::purgeSharedAnimationCache();
        CCPoolManager::purgePoolManager();
    }

    // A sprite frame without texture, told apart by the x of its rectangle.
    static CCSpriteFrame* frameAt(float x)
    {
        auto* frame = new CCSpriteFrame();
        frame->initWithTexture(nullptr, CCRect(x, 0, 10, 10), false, CCPointZero, CCSize(10, 10));
        frame->autorelease();
        return frame;
    }

    // The sprite frame is autoreleased, and the setter retains it, so it stays alive as long as
    // the animation frame does.
    static CCAnimationFrame* animationFrame(float x, float units, CCDictionary* userInfo = nullptr)
    {
        auto* frame = new CCAnimationFrame();
        frame->setSpriteFrame(frameAt(x));
        frame->setDelayUnits(units);
        frame->setUserInfo(userInfo);
        frame->autorelease();
        return frame;
    }

    static CCAnimationFrame* frameOf(CCAnimation* animation, unsigned int i)
    {
        return static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(i));
    }
};

TEST_F(CCAnimationTest, FromSpriteFramesEachFrameTakesOneUnitAndTheAnimationPlaysOnce)
{
    // The null ends the variable argument list of create(); without it the call would read past
    // its arguments.
    CCArray* spriteFrames = CCArray::create(frameAt(0), frameAt(10), frameAt(20), nullptr);
    CCAnimation* animation = CCAnimation::createWithSpriteFrames(spriteFrames, 0.1f);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    ASSERT_EQ(animation->getFrames()->count(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        // The same pointer is expected here: this way of creating an animation shares the caller's
        // sprite frames, unlike create() in the next test, which copies them.
        EXPECT_EQ(frameOf(animation, i)->getSpriteFrame(), spriteFrames->objectAtIndex(i));
        EXPECT_EQ(frameOf(animation, i)->getDelayUnits(), 1);
        EXPECT_EQ(frameOf(animation, i)->getUserInfo(), nullptr);
    }

    // An empty array and a null one both give an animation whose frame array exists and is empty,
    // so callers can walk it without a null check.
    for (CCArray* none : {CCArray::create(), static_cast<CCArray*>(nullptr)}) {
        CCAnimation* empty = CCAnimation::createWithSpriteFrames(none, 0.1f);
        ASSERT_NE(empty->getFrames(), nullptr);
        EXPECT_EQ(empty->getFrames()->count(), 0u);
        EXPECT_EQ(empty->getDuration(), 0);
    }
}

TEST_F(CCAnimationTest, FromAnimationFramesTheAnimationHoldsCopies)
{
    CCArray* frames =
        CCArray::create(animationFrame(0, 1), animationFrame(10, 2), animationFrame(20, 0.5f), nullptr);
    // The units add up to 1 + 2 + 0.5 = 3.5, and 3.5 * 0.2 gives 0.7 seconds. That is the length
    // of one pass; the 3 loops are not multiplied in.
    CCAnimation* animation = CCAnimation::create(frames, 0.2f, 3);
    EXPECT_EQ(animation->getLoops(), 3u);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.5f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.7f);
    ASSERT_EQ(animation->getFrames()->count(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        auto* given = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
        CCAnimationFrame* held = frameOf(animation, i);
        EXPECT_NE(held, given);
        // The copy goes down to the sprite frame, so the rectangles are compared by value to show
        // that the content is still the same.
        EXPECT_NE(held->getSpriteFrame(), given->getSpriteFrame());
        EXPECT_TRUE(held->getSpriteFrame()->getRect().equalsToRect(given->getSpriteFrame()->getRect()));
        EXPECT_EQ(held->getDelayUnits(), given->getDelayUnits());
    }
    // Changing the caller's frames leaves the animation alone.
    static_cast<CCAnimationFrame*>(frames->objectAtIndex(0))->setDelayUnits(9);
    EXPECT_EQ(frameOf(animation, 0)->getDelayUnits(), 1);

    EXPECT_EQ(CCAnimation::create(nullptr, 0.2f, 1)->getFrames()->count(), 0u);
}

TEST_F(CCAnimationTest, CopyHasTheSameTimingAndFramesOfItsOwn)
{
    CCArray* frames = CCArray::create(animationFrame(0, 1), animationFrame(10, 2), nullptr);
    CCAnimation* animation = CCAnimation::create(frames, 0.25f, 4);
    animation->setRestoreOriginalFrame(true);

    // copy() hands the caller a reference of its own, which autorelease() passes on to the pool.
    // The count of 1 below is that one reference, so copying left no extra one behind.
    auto* copy = static_cast<CCAnimation*>(animation->copy());
    copy->autorelease();
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_FLOAT_EQ(copy->getDelayPerUnit(), 0.25f);
    EXPECT_EQ(copy->getLoops(), 4u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(copy->getTotalDelayUnits(), 3);
    ASSERT_EQ(copy->getFrames()->count(), 2u);
    EXPECT_NE(copy->getFrames(), animation->getFrames());
    EXPECT_NE(frameOf(copy, 1), frameOf(animation, 1));
}

TEST_F(CCAnimationTest, FrameCopyCarriesCopiesOfItsSpriteFrameAndUserInfo)
{
    CCDictionary* info = CCDictionary::create();
    info->setObject(CCString::create("step"), "sound");
    CCAnimationFrame* frame = animationFrame(30, 2, info);
    auto* copy = static_cast<CCAnimationFrame*>(frame->copy());
    // Draining the pool gives up the autoreleased originals, while the copy lives on through the
    // reference returned by copy(). It therefore needs the explicit release further down.
    CCPoolManager::sharedPoolManager()->pop();

    // The copies it made are its own after the pool drained.
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->getDelayUnits(), 2);
    ASSERT_NE(copy->getSpriteFrame(), nullptr);
    EXPECT_EQ(copy->getSpriteFrame()->getRect().origin.x, 30);
    ASSERT_NE(copy->getUserInfo(), nullptr);
    EXPECT_NE(copy->getUserInfo(), info);
    EXPECT_EQ(copy->getUserInfo()->valueForKey("sound")->m_sString, "step");
    copy->release();

    // A new frame has neither sprite frame nor user info, and copying has to pass over both nulls.
    auto* bare = new CCAnimationFrame();
    auto* bareCopy = static_cast<CCAnimationFrame*>(bare->copy());
    EXPECT_EQ(bareCopy->getSpriteFrame(), nullptr);
    EXPECT_EQ(bareCopy->getUserInfo(), nullptr);
    bareCopy->release();
    bare->release();
}

TEST_F(CCAnimationTest, FrameSettersRetainTheNewValueAndReleaseTheOld)
{
    CCSpriteFrame* first = frameAt(0);
    CCSpriteFrame* second = frameAt(10);
    auto* frame = new CCAnimationFrame();
    frame->setSpriteFrame(first);
    // Setting the same frame again must leave the count at 2, one reference for the pool and one
    // for the holder. A setter that released before retaining could destroy an object nobody else
    // holds.
    frame->setSpriteFrame(first);
    EXPECT_EQ(first->retainCount(), 2u);
    frame->setSpriteFrame(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 2u);
    frame->release();
    EXPECT_EQ(second->retainCount(), 1u);
}

TEST_F(CCAnimationTest, CacheIsSharedAndHoldsNoAnimations)
{
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    EXPECT_EQ(CCAnimationCache::sharedAnimationCache(), cache);
    EXPECT_EQ(cache->animationByName("walk"), nullptr);
    EXPECT_EQ(cache->animationByName(nullptr), nullptr);
    CCAnimationCache::purgeSharedAnimationCache();
    // The second purge finds no cache and has to tolerate that; the next request then makes a new
    // one.
    CCAnimationCache::purgeSharedAnimationCache();
    EXPECT_EQ(CCAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
}

}  // namespace
