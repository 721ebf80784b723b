#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCRemoveSelfTest = ActionTest;

// The node is held by its parent only, so a removal that frees it while its own sequence is
// stepping shows up under the address sanitizer.
TEST_F(CCRemoveSelfTest, FadeThenRemoveWithCleanupTakesTheRunningSequenceAlong)
{
    auto* child = new CCNodeRGBA();
    child->init();
    node->addChild(child);
    child->release();
    child->runAction(CCSequence::create(CCFadeOut::create(0.3f), CCRemoveSelf::create(true), nullptr));

    frame(0);
    frame(0.15f);
    EXPECT_EQ(child->getOpacity(), 127);
    ASSERT_EQ(node->getChildren()->count(), 1u);
    frame(0.15f);
    EXPECT_EQ(node->getChildren()->count(), 0u);
    frame(0.1f);

    // Held elsewhere too, the removed node is left with no action.
    auto* kept = new CCNodeRGBA();
    kept->init();
    node->addChild(kept);
    kept->runAction(CCSequence::create(CCFadeOut::create(0.3f), CCRemoveSelf::create(true), nullptr));
    frame(0);
    frame(0.3f);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getActionByTag(-1), nullptr);
    frame(0.1f);
    kept->release();
}

TEST_F(CCRemoveSelfTest, WithoutCleanupTheNodeKeepsItsOtherActions)
{
    auto* child = new CCNode();
    child->init();
    node->addChild(child);
    CCRepeatForever* spin = CCRepeatForever::create(CCRotateBy::create(1, 90));
    child->runAction(spin);
    child->runAction(CCRemoveSelf::create(false));
    frame(0);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getActionByTag(-1), spin);

    child->cleanup();
    child->release();
}

TEST_F(CCRemoveSelfTest, ReverseAndCopyKeepTheCleanupFlag)
{
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup);
        auto* child = new CCNode();
        child->init();
        node->addChild(child);
        child->runAction(CCRepeatForever::create(CCRotateBy::create(1, 90)));

        CCRemoveSelf* remove = CCRemoveSelf::create(cleanup);
        auto* copy = static_cast<CCRemoveSelf*>(remove->copy());
        copy->autorelease();
        drive(static_cast<CCRemoveSelf*>(remove->reverse()), child, {1});
        EXPECT_EQ(child->getParent(), nullptr);
        EXPECT_EQ(child->getActionByTag(-1) == nullptr, cleanup);

        node->addChild(child);
        drive(copy, child, {1});
        EXPECT_EQ(child->getParent(), nullptr);
        child->cleanup();
        child->release();
    }

    // A node without a parent is left as it is.
    drive(CCRemoveSelf::create(true), node, {1});
}

}  // namespace
