/*
 * Checks fading in and out on a node that has an opacity, and that other nodes are tolerated. The
 * fixture adds a coloured node to the plain one it inherits, and each case drives a fresh fade to
 * one time and reads the opacity.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

class CCFadeTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        colored = new CCNodeRGBA();
        colored->init();
    }
    void TearDown() override
    {
        colored->release();
        ActionTest::TearDown();
    }

    CCNodeRGBA* colored = nullptr;
};

// The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127, and fading out at 0.9 leaves
// 25.5 and so 25.
TEST_F(CCFadeTest, OpacityIsTheIntegerPartOf255TimesTheLevel)
{
    struct Case
    {
        bool in;
        float t;
        GLubyte opacity;
    };
    const Case cases[] = {
        {true, 0, 0},    {true, 0.5f, 127},  {true, 0.999f, 254}, {true, 1, 255},
        {false, 0, 255}, {false, 0.5f, 127}, {false, 0.9f, 25},   {false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.in ? "in " : "out ") << c.t);
        // The two classes are unrelated to each other, so one branch is cast to their common base
        // to give the conditional a type.
        CCActionInterval* fade =
            c.in ? static_cast<CCActionInterval*>(CCFadeIn::create(1)) : CCFadeOut::create(1);
        drive(fade, colored, {c.t});
        EXPECT_EQ(colored->getOpacity(), c.opacity);
    }
}

TEST_F(CCFadeTest, NodesWithoutOpacityAreLeftAlone)
{
    drive(CCFadeOut::create(1), node, {0.5f});
    drive(CCFadeIn::create(1), node, {0.5f});
    // This one was not started and has no target at all; getting past it is the check.
    CCFadeIn::create(1)->update(0.5f);
    SUCCEED();
}

TEST_F(CCFadeTest, ReversesIntoEachOtherAndCopiesKeepTheDuration)
{
    CCFiniteTimeAction* out = CCFadeIn::create(2)->reverse();
    ASSERT_NE(dynamic_cast<CCFadeOut*>(out), nullptr);
    EXPECT_FLOAT_EQ(out->getDuration(), 2);
    CCFiniteTimeAction* in = CCFadeOut::create(3)->reverse();
    ASSERT_NE(dynamic_cast<CCFadeIn*>(in), nullptr);
    EXPECT_FLOAT_EQ(in->getDuration(), 3);

    CCObject* copy = out->copy();
    copy->autorelease();
    ASSERT_NE(dynamic_cast<CCFadeOut*>(copy), nullptr);
    EXPECT_FLOAT_EQ(static_cast<CCFadeOut*>(copy)->getDuration(), 2);
}

}  // namespace
