#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

using fixtures::Rgba;

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};
const GLPixel kRedPixel = {255, 0, 0, 255};
const GLPixel kGreenPixel = {0, 255, 0, 255};
const GLPixel kBluePixel = {0, 0, 255, 255};

class CCQuadQueueTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        red = rawTexture(8, 8, fixtures::solid(8, 8, kRed));
        green = rawTexture(8, 8, fixtures::solid(8, 8, kGreen));
        parent = new CCNode();
        parent->init();
        parent->autorelease();
    }

    // An 8 x 8 sprite whose bottom-left corner is at (x, y).
    CCSprite* add(CCTexture2D* texture, float x, float y)
    {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        sprite->setAnchorPoint(CCPoint(0, 0));
        sprite->setPosition(CCPoint(x, y));
        parent->addChild(sprite);
        return sprite;
    }

    CCTexture2D* red = nullptr;
    CCTexture2D* green = nullptr;
    CCNode* parent = nullptr;
};

TEST_F(CCQuadQueueTest, SpritesOfOneTextureInARowTakeOneDrawEachInItsOwnPlace)
{
    add(red, 10, 10);
    CCSprite* moved = add(red, 40, 10);
    moved->setScale(2);
    moved->setRotation(90);

    EXPECT_EQ(drawFrame(parent), 1u);
    EXPECT_EQ(CCQuadQueue::pending(), 0u);
    EXPECT_EQ(readPixel(12, 12), kRedPixel);
    // Turned a quarter about its corner and doubled: it covers x 40..56, y -6..10 below the corner.
    EXPECT_EQ(readPixel(48, 4), kRedPixel);
    EXPECT_EQ(readPixel(48, 14), (GLPixel{0, 0, 0, 255}));
}

TEST_F(CCQuadQueueTest, AChangeOfTextureOrAnotherKindOfDrawSendsTheQueueFirstSoOverlapsKeepTheirOrder)
{
    // Each one overlaps the one before by half: what is on top shows the order kept.
    add(red, 10, 10);
    add(green, 14, 10);
    add(red, 18, 10);
    EXPECT_EQ(drawFrame(parent), 3u);
    EXPECT_EQ(readPixel(15, 12), kGreenPixel);
    EXPECT_EQ(readPixel(19, 12), kRedPixel);

    parent->removeAllChildren();
    add(red, 10, 10);
    CCLayerColor* layer = CCLayerColor::create(ccColor4B{0, 0, 255, 255}, 8, 8);
    layer->setPosition(CCPoint(14, 10));
    parent->addChild(layer);
    add(red, 18, 10);
    EXPECT_EQ(drawFrame(parent), 3u);
    EXPECT_EQ(readPixel(11, 12), kRedPixel);
    EXPECT_EQ(readPixel(15, 12), kBluePixel);
    EXPECT_EQ(readPixel(19, 12), kRedPixel);
}

TEST_F(CCQuadQueueTest, ASpriteDrawnOutsideAnyVisitReachesTheFramebufferAtOnce)
{
    CCSprite* sprite = add(red, 10, 10);
    gl().clear(0, 0, 0, 1);
    kmGLPushMatrix();
    sprite->transform();
    sprite->draw();
    kmGLPopMatrix();
    EXPECT_EQ(CCQuadQueue::pending(), 0u);
    EXPECT_EQ(readPixel(12, 12), kRedPixel);
}

}  // namespace
