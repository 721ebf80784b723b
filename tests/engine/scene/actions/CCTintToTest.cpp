/*
 * Checks that a tint blends a node's own colour towards its target, channel by channel, and that a
 * copy keeps the target colour.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCTintToTest = ActionTest;

void expectColor(const ccColor3B& c, GLubyte r, GLubyte g, GLubyte b)
{
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
}

TEST_F(CCTintToTest, BlendsFromTheRealColourNotTheDisplayedOne)
{
    auto* colored = new CCNodeRGBA();
    colored->init();
    colored->setColor({200, 100, 0});
    colored->setCascadeColorEnabled(true);
    // This makes the displayed colour differ from the node's own, so that a blend starting from
    // the wrong one would show.
    colored->updateDisplayedColor({128, 128, 128});
    ASSERT_NE(colored->getDisplayedColor().r, 200);

    CCTintTo* tint = CCTintTo::create(1, 0, 100, 255);
    drive(tint, colored, {0});
    expectColor(colored->getColor(), 200, 100, 0);
    // Half of 255 is 127.5, which is cut to 127.
    tint->update(0.5f);
    expectColor(colored->getColor(), 100, 100, 127);
    tint->update(1);
    expectColor(colored->getColor(), 0, 100, 255);

    EXPECT_EQ(tint->reverse(), nullptr);
    auto* copy = static_cast<CCTintTo*>(tint->copy());
    copy->autorelease();
    // The copy starts from black, so reaching the target shows that it carries its own
    // destination.
    colored->setColor({0, 0, 0});
    drive(copy, colored, {1});
    expectColor(colored->getColor(), 0, 100, 255);
    colored->release();

    // A node without colour is left alone.
    drive(CCTintTo::create(1, 1, 2, 3), node, {0.5f});
}

}  // namespace
