/*
 * Plays sprite-frame animations on a real sprite and checks which frame is visible at chosen
 * times. Most tests start the action and call update with a normalised time, reading the frame
 * number back from the sprite's texture rectangle. Two others let the shared action manager do the
 * stepping, and the last of these draws the sprite and reads pixels. Helpers build numbered
 * frames, so that frame n can be recognised by its x offset of 10 n.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <initializer_list>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

// Sprites need a GL context for their shader program; their frames need no texture.
class CCAnimateTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        sprite = new CCSprite();
        sprite->init();
    }
    void TearDown() override
    {
        // Released before the base fixture is torn down, the reverse of the order in SetUp.
        sprite->release();
        SpriteGLTest::TearDown();
    }

    // Frame n shows the rectangle at x = 10 n.
    static CCSpriteFrame* frameAt(int n)
    {
        auto* frame = new CCSpriteFrame();
        frame->initWithTexture(nullptr, CCRect(10.0f * n, 0, 10, 10), false, CCPointZero, CCSize(10, 10));
        frame->autorelease();
        return frame;
    }

    // One animation frame per entry, frame n lasting units[n] delay units.
    static CCAnimation* animation(std::initializer_list<float> units, float delayPerUnit, unsigned int loops)
    {
        CCArray* frames = CCArray::create();
        int n = 0;
        for (float u : units) {
            auto* frame = new CCAnimationFrame();
            frame->setSpriteFrame(frameAt(n++));
            frame->setDelayUnits(u);
            frames->addObject(frame);
            // The array holds its own reference, so the one from new is given up here.
            frame->release();
        }
        return CCAnimation::create(frames, delayPerUnit, loops);
    }

    // The frame the sprite shows, -1 for none of the test's frames.
    int shown() const
    {
        const CCRect& rect = sprite->getTextureRect();
        // Frames made by frameAt are 10 wide, which tells them from the rectangle of a sprite that
        // has been given none. Dividing x by 10 recovers the number: x = 70 gives 7.
        return rect.size.width == 10 ? static_cast<int>(rect.origin.x / 10) : -1;
    }

    CCSprite* sprite = nullptr;
};

// Four units of 0.25 s make a loop of 1 s, and two loops last 2 s. The normalised time is
// multiplied by the loop count and its fraction is looked up among the split times 0, 0.25, 0.5,
// 0.75: t = 0.3 gives 0.6 and frame 2, while t = 0.6 gives 1.2, so 0.2 into the second loop and
// frame 0. The very end, t = 1, does not wrap round but stays on frame 3.
TEST_F(CCAnimateTest, ShowsEachFrameFromItsShareOfTheTimeAndRestartsWithEachLoop)
{
    CCAnimate* animate = CCAnimate::create(animation({1, 1, 1, 1}, 0.25f, 2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 2);
    animate->startWithTarget(sprite);
    struct Step
    {
        float t;
        int frame;
    };
    const Step steps[] = {{0, 0}, {0.1f, 0}, {0.15f, 1}, {0.3f, 2}, {0.45f, 3}, {0.6f, 0}, {0.7f, 1}, {1, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        animate->update(s.t);
        EXPECT_EQ(shown(), s.frame);
    }
}

TEST_F(CCAnimateTest, UnevenFramesAndSkippedFrames)
{
    // Split times 0, 0.25, 0.75.
    CCAnimate* animate = CCAnimate::create(animation({1, 2, 1}, 0.5f, 1));
    EXPECT_FLOAT_EQ(animate->getDuration(), 2);
    animate->startWithTarget(sprite);
    // 0.7 is still short of the last split at 0.75, so the double-length middle frame shows.
    animate->update(0.7f);
    EXPECT_EQ(shown(), 1);
    // One slow frame jumps over a frame: the last one reached stays.
    animate->startWithTarget(sprite);
    animate->update(0.8f);
    EXPECT_EQ(shown(), 2);
}

TEST_F(CCAnimateTest, RestoresTheOriginalFrameWhenStoppedOnlyIfAsked)
{
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        // Frame 7 is not part of the animation, so seeing it after stop can only mean that it was
        // restored.
        sprite->setDisplayFrame(frameAt(7));
        CCAnimation* walk = animation({1, 1}, 0.1f, 1);
        walk->setRestoreOriginalFrame(restore);
        CCAnimate* animate = CCAnimate::create(walk);
        animate->startWithTarget(sprite);
        animate->update(1);
        EXPECT_EQ(shown(), 1);
        animate->stop();
        EXPECT_EQ(shown(), restore ? 7 : 1);
    }
}

TEST_F(CCAnimateTest, RunsOnTheActionManagerAsARepeatingWalk)
{
    // Actions added to a node that is not running are paused, so the sprite has to enter before
    // the manager can advance it.
    sprite->onEnter();
    sprite->runAction(CCRepeatForever::create(CCAnimate::create(animation({1, 1, 1, 1}, 0.25f, 1))));
    CCActionManager* manager = CCDirector::sharedDirector()->getActionManager();
    // Uses up the discarded first delta, so that the steps below count in full.
    manager->update(0);
    EXPECT_EQ(shown(), 0);
    // The third frame ends the first cycle and starts the next 0.05 s into it.
    for (int expected : {1, 2, 0, 1}) {
        // Time within the cycle runs 0.35, 0.70, 0.05, 0.40, which falls in frames 1, 2, 0 and 1.
        // Dropping the 0.05 s left over at the wrap would shift later cycles.
        manager->update(0.35f);
        EXPECT_EQ(shown(), expected);
    }
    // The repeating action does not end by itself, so it has to be taken off the shared manager
    // before the test finishes.
    sprite->cleanup();
    sprite->onExit();
}

TEST_F(CCAnimateTest, ReversePlaysTheFramesBackwardsWithTheSameTiming)
{
    CCAnimation* walk = animation({1, 2, 1}, 0.5f, 3);
    walk->setRestoreOriginalFrame(true);
    auto* reversed = static_cast<CCAnimate*>(CCAnimate::create(walk)->reverse());
    ASSERT_NE(reversed, nullptr);
    CCAnimation* backwards = reversed->getAnimation();
    EXPECT_NE(backwards, walk);
    EXPECT_FLOAT_EQ(backwards->getDelayPerUnit(), 0.5f);
    EXPECT_EQ(backwards->getLoops(), 3u);
    EXPECT_TRUE(backwards->getRestoreOriginalFrame());
    // Four units of 0.5 s make 2 s per loop, times three loops.
    EXPECT_FLOAT_EQ(reversed->getDuration(), 6);

    reversed->startWithTarget(sprite);
    reversed->update(0);
    EXPECT_EQ(shown(), 2);
    // The units 1, 2, 1 read the same backwards, so the splits stay at 0, 0.25, 0.75 and 0.3 falls
    // in the middle frame.
    reversed->update(0.1f);  // 0.3 of the first loop
    EXPECT_EQ(shown(), 1);
}

TEST_F(CCAnimateTest, CopyPlaysACopyOfTheAnimation)
{
    CCAnimate* animate = CCAnimate::create(animation({1, 1}, 0.5f, 1));
    animate->setTag(2);
    auto* copy = static_cast<CCAnimate*>(animate->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 2);
    EXPECT_NE(copy->getAnimation(), animate->getAnimation());
    EXPECT_FLOAT_EQ(copy->getDuration(), 1);
    copy->startWithTarget(sprite);
    // Exactly on the second frame's split time, which already belongs to that frame.
    copy->update(0.5f);
    EXPECT_EQ(shown(), 1);
}

// No frames, frames of zero units and a zero delay per unit all come to a total of 0, stored as
// epsilon. Both ends of the run must leave the sprite's rectangle untouched.
TEST_F(CCAnimateTest, AnimationWithoutTimeShowsNothing)
{
    for (CCAnimation* empty : {animation({}, 0.1f, 1), animation({0, 0}, 0.1f, 1), animation({1, 1}, 0, 1)}) {
        CCAnimate* animate = CCAnimate::create(empty);
        EXPECT_EQ(animate->getDuration(), FLT_EPSILON);
        animate->startWithTarget(sprite);
        animate->update(0);
        animate->update(1);
        EXPECT_EQ(shown(), -1);
    }
}

TEST_F(CCAnimateTest, FramesAddedAfterCreationAreNeverShown)
{
    CCAnimation* walk = animation({1, 1}, 0.5f, 1);
    CCAnimate* animate = CCAnimate::create(walk);
    auto* late = new CCAnimationFrame();
    late->setSpriteFrame(frameAt(5));
    late->setDelayUnits(1);
    walk->getFrames()->addObject(late);
    late->release();
    animate->startWithTarget(sprite);
    // Even the end of the run stops at frame 1, the last of the two frames present when the action
    // was created.
    animate->update(1);
    EXPECT_EQ(shown(), 1);
}

TEST_F(CCAnimateTest, ADrawnSpriteShowsEachFrameFromItsSplitTimeAndTheFirstAgainAtTheEnd)
{
    // Four 10 x 10 frames side by side: red, green, blue, white.
    const fixtures::Rgba colours[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<fixtures::Rgba> pixels;
    for (int y = 0; y < 10; ++y) {
        // Integer division picks the column: x = 0 to 9 gives red, x = 10 to 19 green, and so on.
        for (int x = 0; x < 40; ++x) pixels.push_back(colours[x / 10]);
    }
    CCTexture2D* strip = rawTexture(40, 10, pixels);
    CCArray* frames = CCArray::create();
    for (int n = 0; n < 4; ++n) {
        frames->addObject(CCSpriteFrame::createWithTexture(strip, CCRect(10.0f * n, 0, 10, 10), false,
                                                           CCPointZero, CCSize(10, 10)));
    }
    CCAnimation* walk = CCAnimation::createWithSpriteFrames(frames, 0.25f);
    walk->setLoops(2);
    walk->setRestoreOriginalFrame(true);

    auto* drawn = new CCSprite();
    drawn->initWithSpriteFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(0)));
    drawn->setAnchorPoint(CCPointZero);
    // With its anchor at the corner, the sprite covers x 20 to 30 and y 10 to 20, so the pixel
    // read at (25, 15) lies in its middle, away from the edges.
    drawn->setPosition(CCPoint(20, 10));
    drawn->onEnter();
    auto colourShown = [&] {
        drawFrame(drawn);
        return readPixel(25, 15);
    };
    auto expected = [&](int n) { return GLPixel{colours[n].r, colours[n].g, colours[n].b, colours[n].a}; };

    drawn->runAction(CCAnimate::create(walk));
    CCActionManager* manager = CCDirector::sharedDirector()->getActionManager();
    manager->update(0);
    EXPECT_EQ(colourShown(), expected(0));
    // A quarter second per frame, two loops; the last step ends the animation, which puts the
    // first frame back.
    const int shownAfter[] = {1, 2, 3, 0, 1, 2, 3, 0};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Eight steps of 0.25 s fill the 2 s. The fourth reaches 1 s and opens the second loop
        // with frame 0; after the eighth, without the restore flag, white would remain.
        manager->update(0.25f);
        EXPECT_EQ(colourShown(), expected(shownAfter[i]));
    }
    // The action kept the default tag of -1, so finding none shows that the manager has removed
    // it.
    EXPECT_EQ(drawn->getActionByTag(-1), nullptr);

    drawn->cleanup();
    drawn->onExit();
    drawn->release();
}

}  // namespace
