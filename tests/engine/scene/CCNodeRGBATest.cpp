/*
 * Checks how a CCNodeRGBA works out its displayed colour and opacity from its own values and its
 * parent's. Where the cascade applies, a displayed channel is the own value times the parent's
 * displayed value over 255, kept as a whole number. The tests build small trees, call the setters
 * and compare own with displayed values. Call order matters: setting a value refreshes the
 * displayed ones, while switching a colour cascade on does not.
 */
#include <gtest/gtest.h>

#include "engine.h"

namespace {

// The caller owns the one reference and must release it, even after adding the node to a parent.
CCNodeRGBA* makeRGBA()
{
    auto* node = new CCNodeRGBA();
    node->init();
    return node;
}

TEST(CCNodeRGBATest, OpacityCascadesThroughEnabledAncestors)
{
    CCNodeRGBA* parent = makeRGBA();
    CCNodeRGBA* node = makeRGBA();
    CCNodeRGBA* child = makeRGBA();
    CCNode* plain = new CCNode();
    CCNodeRGBA* grandchild = makeRGBA();
    parent->addChild(node);
    node->addChild(child);
    node->addChild(plain);
    plain->addChild(grandchild);

    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(128);

    EXPECT_EQ(node->getOpacity(), 128);
    // 128 * 128 / 255 = 64.25 gives 64, and the child then shows 255 * 64 / 255 = 64.
    EXPECT_EQ(node->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // A child without colour stops the cascade.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);

    // A parent that does not cascade counts as fully opaque.
    parent->setCascadeOpacityEnabled(false);
    node->setOpacity(100);
    EXPECT_EQ(node->getDisplayedOpacity(), 100);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);

    for (CCNode* n : {static_cast<CCNode*>(grandchild), plain, static_cast<CCNode*>(child),
                      static_cast<CCNode*>(node), static_cast<CCNode*>(parent)}) {
        n->release();
    }
}

TEST(CCNodeRGBATest, ColourCascadesChannelByChannel)
{
    CCNodeRGBA* parent = makeRGBA();
    CCNodeRGBA* node = makeRGBA();
    CCNodeRGBA* child = makeRGBA();
    parent->addChild(node);
    node->addChild(child);
    parent->setCascadeColorEnabled(true);
    parent->setColor(ccColor3B{255, 128, 0});

    // A cascading parent pushes its colour down; a child that does not cascade keeps it to itself,
    // and switching its cascade on recomputes nothing by itself.
    EXPECT_EQ(node->getDisplayedColor().g, 128);
    EXPECT_EQ(child->getDisplayedColor().g, 255);
    node->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor().g, 255);

    node->setColor(ccColor3B{200, 200, 200});
    const ccColor3B shown = node->getDisplayedColor();
    EXPECT_EQ(shown.r, 200);
    EXPECT_EQ(shown.g, 100);  // 200 * 128 / 255 = 100.39
    EXPECT_EQ(shown.b, 0);
    EXPECT_EQ(node->getColor().g, 200);
    EXPECT_EQ(child->getDisplayedColor().r, 200);
    EXPECT_EQ(child->getDisplayedColor().g, 100);
    EXPECT_EQ(child->getColor().g, 255);

    // Without the cascade the node shows its own colour and passes nothing on.
    node->setCascadeColorEnabled(false);
    // The parent still cascades and would make this green 20 * 128 / 255 = 10, so 20 shows that
    // the node now ignores its parent. The child keeps the 100 from the last push.
    node->setColor(ccColor3B{10, 20, 30});
    EXPECT_EQ(node->getDisplayedColor().g, 20);
    EXPECT_EQ(child->getDisplayedColor().g, 100);

    child->release();
    node->release();
    parent->release();
}

TEST(CCNodeRGBATest, InitRestoresTheDefaults)
{
    CCNodeRGBA* node = makeRGBA();
    node->setCascadeColorEnabled(true);
    node->setOpacity(3);
    node->setColor(ccColor3B{1, 2, 3});
    // A second init on a used node must undo the setters above.
    node->init();
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getDisplayedOpacity(), 255);
    EXPECT_EQ(node->getColor().r, 255);
    EXPECT_FALSE(node->isCascadeColorEnabled());
    EXPECT_FALSE(node->isOpacityModifyRGB());
    node->release();
}

}  // namespace
