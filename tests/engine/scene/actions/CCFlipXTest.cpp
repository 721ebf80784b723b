/*
 * Checks the instant action that mirrors a sprite horizontally, applying it through both step and
 * update. The reverse carries the opposite flag, so it sets a state and does not toggle.
 */
#include <gtest/gtest.h>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

using CCFlipXTest = SpriteGLTest;

TEST_F(CCFlipXTest, FlipsASpriteAndItsReverseFlipsBack)
{
    auto* sprite = new CCSprite();
    sprite->init();
    CCFlipX* flip = CCFlipX::create(true);
    flip->startWithTarget(sprite);
    flip->step(0);
    EXPECT_TRUE(sprite->isFlipX());

    CCFiniteTimeAction* back = flip->reverse();
    back->startWithTarget(sprite);
    back->update(1);
    EXPECT_FALSE(sprite->isFlipX());

    flip->setTag(3);
    auto* copy = static_cast<CCFlipX*>(flip->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 3);
    copy->startWithTarget(sprite);
    // The reverse has left the sprite unflipped, so the copy must apply the flip itself.
    copy->update(1);
    EXPECT_TRUE(sprite->isFlipX());
    sprite->release();

    // A node that is not a sprite is left alone.
    auto* node = new CCNode();
    node->init();
    CCFlipX* other = CCFlipX::create(true);
    // Starting on a plain node is allowed; the update must pass over it without treating it as a
    // sprite.
    other->startWithTarget(node);
    other->update(1);
    node->release();
}

}  // namespace
