#include <gtest/gtest.h>

#include <string>

#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "core/textures/CCTexture2D.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"
#include "game/framework/net/StageTestSupport.h"
#include "support/SpriteSheetFixture.h"

class MISpriteTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        folders.resources.write("red.png", redPng());
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage("red.png"), nullptr);
    }
};

TEST_F(MISpriteTest, FillsItsRectangleOfTheParentWithoutKeepingTheAspect)
{
    MISprite* sprite = MISprite::create("red.png", CCRect(0.25f, 0.5f, 0.5f, 0.25f), mainLayer, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 120);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 160);
    // A 4 x 4 image stretched to 240 x 80.
    EXPECT_FLOAT_EQ(sprite->boundingBox().size.width, 240);
    EXPECT_FLOAT_EQ(sprite->boundingBox().size.height, 80);

    MISprite* loose = MISprite::create("red.png", CCRect(0.5f, 0.5f, 1, 1), mainLayer, 0);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_FLOAT_EQ(loose->boundingBox().size.width, 480);
}

TEST_F(MISpriteTest, AnImageNotInTheCacheGivesAnEmptySpriteOfTheRectanglesSize)
{
    testing::internal::CaptureStdout();
    MISprite* sprite = MISprite::create("never_loaded.png", CCRect(0.5f, 0.5f, 0.5f, 0.25f), mainLayer, 1);
    MISprite* frameless = MISprite::createWithSpriteFrameName("no_frame.png", CCRect(0.5f, 0.5f, 0.1f, 0.1f), mainLayer, 1);
    const std::string out = testing::internal::GetCapturedStdout();

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(sprite->boundingBox().size.width, 240);
    EXPECT_FLOAT_EQ(sprite->boundingBox().size.height, 80);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 240);
    ASSERT_NE(frameless, nullptr);
    EXPECT_FLOAT_EQ(frameless->boundingBox().size.width, 48);
    EXPECT_NE(out.find("never_loaded.png is not loaded"), std::string::npos) << out;
    EXPECT_NE(out.find("no_frame.png is not loaded"), std::string::npos) << out;

    // It draws nothing, and drawing it is safe.
    tick();

    // Asking for no picture at all is no fault to log.
    testing::internal::CaptureStdout();
    MISprite* none = MISprite::create("", CCRect(0.5f, 0.5f, 0.1f, 0.1f), mainLayer, 1);
    MISprite* noFrame = MISprite::createWithSpriteFrameName("", CCRect(0.5f, 0.5f, 0.1f, 0.1f), mainLayer, 1);
    const std::string quiet = testing::internal::GetCapturedStdout();
    EXPECT_NE(none, nullptr);
    EXPECT_NE(noFrame, nullptr);
    EXPECT_EQ(quiet.find("is not loaded"), std::string::npos) << quiet;
}

TEST_F(MISpriteTest, APanelTakesTheRectanglesSizeAroundItsCentre)
{
    MIScale9Sprite* panel =
        MIScale9Sprite::create("red.png", CCRect(0.5f, 0.25f, 0.5f, 0.25f), CCRect(1, 1, 2, 2), mainLayer, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(panel->getContentSize().width, 240);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 80);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 240);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 80);

    // A picture that does not load gives an empty panel in its place: the screen's later steps
    // (shop rows, the broadcast bar) use it as made.
    testing::internal::CaptureStdout();
    MIScale9Sprite* missing =
        MIScale9Sprite::create("missing.png", CCRect(0.5f, 0.5f, 1, 1), CCRect(1, 1, 2, 2), mainLayer, 1);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getParent(), mainLayer);
    EXPECT_EQ(missing->getBatchNode(), nullptr);
    EXPECT_FLOAT_EQ(missing->getContentSize().width, 480);
    EXPECT_FLOAT_EQ(missing->getContentSize().height, 320);
    EXPECT_FLOAT_EQ(missing->getPositionX(), 240);
    missing->setOpacity(100);
    missing->setColor(ccColor3B{1, 2, 3});
    tick();
}

// A loaded image draws from its own file, also when a loaded sheet holds a frame of its name: drawn
// enlarged, the sheet's frame would blend its neighbour in at its edges. An image that is only in
// a sheet takes the sheet's frame.
TEST_F(MISpriteTest, ALoadedImageDrawsItsOwnPixelsEvenWhenASheetHoldsAFrameOfItsName)
{
    CCTexture2D* fileTexture = CCTextureCache::sharedTextureCache()->addImage("red.png");
    ASSERT_NE(fileTexture, nullptr);
    // Two 4 x 4 squares side by side: "other.png" blue, then "red.png" red.
    unsigned char pixels[8 * 4 * 4] = {};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            unsigned char* at = pixels + (y * 8 + x) * 4;
            at[x < 4 ? 2 : 0] = 255;
            at[3] = 255;
        }
    }
    auto* own = new CCTexture2D();
    ASSERT_TRUE(own->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 8, 4, CCSize(8, 4)));
    {
        SpriteSheetFixture sheet({"other.png", "red.png"}, 4, own);
        CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();

        // Sixty times its size: 240 x 240 from x 120.
        MISprite* red = MISprite::create("red.png", CCRect(0.5f, 0.5f, 0.5f, 0.75f), mainLayer, 1);
        EXPECT_EQ(red->getTexture(), fileTexture);
        EXPECT_FALSE(red->isFrameDisplayed(cache->spriteFrameByName("red.png")));
        EXPECT_FLOAT_EQ(red->boundingBox().size.width, 240);
        tick();
        for (int x = 120; x < 360; x += 4) {
            for (int y : {41, 160, 278}) EXPECT_EQ(gl->readPixel(x, y), (GLPixel{255, 0, 0, 255})) << x << "," << y;
        }

        // "other.png" was never loaded on its own.
        MISprite* framed = MISprite::create("other.png", CCRect(0.5f, 0.5f, 0.5f, 0.25f), mainLayer, 1);
        EXPECT_TRUE(framed->isFrameDisplayed(cache->spriteFrameByName("other.png")));
        EXPECT_EQ(framed->getTexture(), own);
        EXPECT_FLOAT_EQ(framed->boundingBox().size.width, 240);
        EXPECT_FLOAT_EQ(framed->boundingBox().size.height, 80);
        framed->removeFromParentAndCleanup(true);
        red->removeFromParentAndCleanup(true);
    }
    own->release();
}
