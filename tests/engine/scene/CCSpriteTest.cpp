/*
 * Checks how a sprite turns a texture, a rectangle and its settings into a quad: corner positions,
 * texture coordinates, vertex colours, blend function and shader program. The tests build small
 * textures through the SpriteGLTest fixture, change a sprite and mostly read the quad directly;
 * one renders frames and reads pixels back. Textures and sprites from the helpers are autoreleased
 * and live until the fixture's teardown pops the pool, while a sprite that a test makes with new
 * is released by that test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"
#include "support/TemporaryFolder.h"

namespace {

using fixtures::Rgba;

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};

using CCSpriteTest = SpriteGLTest;

// The sprite comes back autoreleased, so callers must not release it. A failed init is reported
// but does not end the test: ASSERT cannot be used in a function that returns a value.
CCSprite* spriteWith(CCTexture2D* texture, const CCRect& rect, bool rotated = false)
{
    auto* sprite = new CCSprite();
    EXPECT_TRUE(sprite->initWithTexture(texture, rect, rotated));
    sprite->autorelease();
    return sprite;
}

bool sameBlend(ccBlendFunc blend, GLenum src, GLenum dst)
{
    return blend.src == src && blend.dst == dst;
}

TEST_F(CCSpriteTest, SpriteOfAWholeTextureTakesItsSizeAndBlendsByItsAlphaKind)
{
    CCTexture2D* straight = rawTexture(64, 32, fixtures::solid(64, 32, kRed));
    CCTexture2D* premultiplied = pngTexture(64, 32, fixtures::solid(64, 32, {0, 0, 255, 128}));
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());

    CCSprite* sprite = CCSprite::createWithTexture(straight);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(64, 32)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_EQ(sprite->getOpacity(), 255);
    // Straight alpha has to be multiplied in by the blend, hence GL_SRC_ALPHA. The premultiplied
    // picture further down already carries alpha in its colours, so its source factor is GL_ONE.
    EXPECT_TRUE(sameBlend(sprite->getBlendFunc(), GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    // Texture rows run from the top down while the sprite's y grows upwards, so the bottom left
    // corner takes v = 1 and the top right v = 0.
    expectTex(sprite->getQuad().bl, 0, 1);
    expectTex(sprite->getQuad().tr, 1, 0);
    expectXY(sprite->getQuad().bl, 0, 0);
    expectXY(sprite->getQuad().tr, 64, 32);
    EXPECT_EQ(sprite->getShaderProgram(),
              CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));

    CCSprite* blended = CCSprite::createWithTexture(premultiplied);
    EXPECT_TRUE(sameBlend(blended->getBlendFunc(), GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(blended->isOpacityModifyRGB());

    // Setting the held texture again still sets the program (here after it was changed).
    sprite->setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    sprite->setTexture(straight);
    EXPECT_EQ(sprite->getShaderProgram(),
              CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
}

TEST_F(CCSpriteTest, InitialisersFailWithoutSomethingToShow)
{
    TemporaryFolder folder;
    EXPECT_EQ(CCSprite::createWithTexture(nullptr), nullptr);

    auto* sprite = new CCSprite();
    // The same object goes through four failures and then init(), so a failed initialiser has to
    // leave it fit for another try.
    EXPECT_FALSE(sprite->initWithSpriteFrame(nullptr));
    EXPECT_FALSE(sprite->initWithSpriteFrameName("no such frame"));
    EXPECT_FALSE(sprite->initWithFile((folder.path() + "missing.png").c_str()));
    EXPECT_FALSE(sprite->initWithFile((folder.path() + "missing.png").c_str(), CCRect(0, 0, 1, 1)));

    // Without a texture a sprite is an untextured quad in its colour.
    EXPECT_TRUE(sprite->init());
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getShaderProgram(),
              CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    sprite->release();

    const std::string image =
        folder.write("tile.png", fixtures::pngBytes(8, 4, fixtures::solid(8, 4, kGreen), true));
    auto* fromFile = new CCSprite();
    EXPECT_TRUE(fromFile->initWithFile(image.c_str()));
    EXPECT_TRUE(fromFile->getContentSize().equals(CCSize(8, 4)));
    // Initialising again replaces the earlier state: the size goes from the whole 8 by 4 picture
    // to the 2 by 2 rectangle.
    EXPECT_TRUE(fromFile->initWithFile(image.c_str(), CCRect(2, 0, 2, 2)));
    EXPECT_TRUE(fromFile->getContentSize().equals(CCSize(2, 2)));
    fromFile->release();
}

TEST_F(CCSpriteTest, FlipMirrorsTextureCoordinatesOnce)
{
    CCSprite* sprite = CCSprite::createWithTexture(rawTexture(64, 32, fixtures::solid(64, 32, kRed)));
    sprite->setFlipX(true);
    expectTex(sprite->getQuad().bl, 1, 1);
    expectTex(sprite->getQuad().tr, 0, 0);
    // Setting the same value twice must not swap the coordinates back: the left edge keeps u = 1
    // until the flip is turned off. v is untouched throughout.
    sprite->setFlipX(true);
    expectTex(sprite->getQuad().bl, 1, 1);
    sprite->setFlipX(false);
    expectTex(sprite->getQuad().bl, 0, 1);
}

TEST_F(CCSpriteTest, TrimmedFramePutsThePictureBackWhereItWas)
{
    CCTexture2D* texture = rawTexture(64, 64, fixtures::solid(64, 64, kRed));
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 20, 10), false,
                                                            CCPoint(5, -2), CCSize(40, 30));
    auto* sprite = new CCSprite();
    ASSERT_TRUE(sprite->initWithSpriteFrame(frame));

    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(40, 30)));
    // The offset runs from the centre of the untrimmed picture to the centre of the trimmed part:
    // x = (40 - 20) / 2 + 5 = 15 and y = (30 - 10) / 2 - 2 = 8. Adding the 20 by 10 rectangle puts
    // the top right corner at (35, 18).
    EXPECT_TRUE(sprite->getOffsetPosition().equals(CCPoint(15, 8)));
    expectXY(sprite->getQuad().bl, 15, 8);
    expectXY(sprite->getQuad().tr, 35, 18);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    // Mirroring mirrors the trim offset too.
    sprite->setFlipX(true);
    // Only x changes sign: (40 - 20) / 2 - 5 = 5, while y stays at 8.
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, 5);
    expectXY(sprite->getQuad().bl, 5, 8);

    // The sprite is still flipped here, yet the frame it reports has the offset as first given,
    // (5, -2), not the mirrored one.
    CCSpriteFrame* shown = sprite->displayFrame();
    expectRect(shown->getRectInPixels(), 0, 0, 20, 10);
    EXPECT_TRUE(shown->getOffset().equals(CCPoint(5, -2)));
    EXPECT_TRUE(shown->getOriginalSize().equals(CCSize(40, 30)));
    EXPECT_EQ(shown->getTexture(), texture);
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));
    // Same texture, size and offset, with the rectangle one point further right: that alone makes
    // it another frame.
    EXPECT_FALSE(sprite->isFrameDisplayed(CCSpriteFrame::createWithTexture(
        texture, CCRect(1, 0, 20, 10), false, CCPoint(5, -2), CCSize(40, 30))));
    sprite->release();
}

TEST_F(CCSpriteTest, RotatedRectanglesRunAlongTheTexturesVAxis)
{
    CCTexture2D* texture = rawTexture(100, 100, fixtures::solid(100, 100, kRed));
    struct Case
    {
        bool flip;
        float bl[2], br[2], tl[2], tr[2];
    };
    // A rotated 30 by 40 rectangle takes up 40 pixels across the texture and 30 down: u runs from
    // 0.1 to 0.5 and v from 0.2 to 0.5. Going right along the sprite moves along v, so the flip
    // swaps the v values and leaves u alone.
    const Case cases[] = {
        {false, {0.1f, 0.2f}, {0.1f, 0.5f}, {0.5f, 0.2f}, {0.5f, 0.5f}},
        {true, {0.1f, 0.5f}, {0.1f, 0.2f}, {0.5f, 0.5f}, {0.5f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip ? "flipped" : "plain");
        CCSprite* sprite = spriteWith(texture, CCRect(10, 20, 30, 40), true);
        sprite->setFlipX(c.flip);
        expectTex(sprite->getQuad().bl, c.bl[0], c.bl[1]);
        expectTex(sprite->getQuad().br, c.br[0], c.br[1]);
        expectTex(sprite->getQuad().tl, c.tl[0], c.tl[1]);
        expectTex(sprite->getQuad().tr, c.tr[0], c.tr[1]);
    }

    // Rectangles are points: with a content scale of 2 the same rect covers twice the pixels.
    ScopedContentScale retina(2.0f);
    // In pixels the rectangle is (10, 20, 30, 40), so u runs from 0.1 to 0.4 and v from 0.2 to
    // 0.6.
    CCSprite* sprite = spriteWith(texture, CCRect(5, 10, 15, 20), false);
    expectTex(sprite->getQuad().tl, 0.1f, 0.2f);
    expectTex(sprite->getQuad().br, 0.4f, 0.6f);
}

TEST_F(CCSpriteTest, OpacityIsMultipliedIntoTheColourOnlyForPremultipliedTextures)
{
    struct Case
    {
        CCTexture2D* texture;
        ccColor4B expected;
    };
    // With opacity 128 the premultiplied case scales the colour: 255 * 128 / 255 = 128 and 128 *
    // 128 / 255 = 64 after rounding down. The straight case keeps the colour and puts the opacity
    // in alpha alone.
    const Case cases[] = {
        {pngTexture(2, 2, fixtures::solid(2, 2, kRed)), {128, 64, 0, 128}},
        {rawTexture(2, 2, fixtures::solid(2, 2, kRed)), {255, 128, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture->hasPremultipliedAlpha() ? "premultiplied" : "straight");
        CCSprite* sprite = CCSprite::createWithTexture(c.texture);
        sprite->setColor({255, 128, 0});
        sprite->setOpacity(128);
        const ccV3F_C4B_T2F_Quad& quad = sprite->getQuad();
        for (const ccV3F_C4B_T2F* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
            EXPECT_EQ(corner->colors.r, c.expected.r);
            EXPECT_EQ(corner->colors.g, c.expected.g);
            EXPECT_EQ(corner->colors.b, c.expected.b);
            EXPECT_EQ(corner->colors.a, c.expected.a);
        }
    }
}

TEST_F(CCSpriteTest, SpriteDrawsItselfWithOneCallWhereItStands)
{
    // Left half red, right half green.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) pixels.push_back(x < 8 ? kRed : kGreen);
    }
    CCSprite* sprite = CCSprite::createWithTexture(rawTexture(16, 8, pixels));
    sprite->setAnchorPoint(CCPointZero);
    sprite->setPosition(CCPoint(20, 10));
    // The 16 by 8 picture now covers x from 20 to 52 and y from 10 to 26, with red meeting green
    // at x = 36. The probes at x = 53 and x = 18 lie just outside and must show the clear colour.
    sprite->setScale(2.0f);

    EXPECT_EQ(drawFrame(sprite), 1u);
    EXPECT_EQ(readPixel(24, 14), (GLPixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(48, 24), (GLPixel{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(53, 14), (GLPixel{0, 0, 0, 255}));
    EXPECT_EQ(readPixel(18, 14), (GLPixel{0, 0, 0, 255}));

    sprite->setFlipX(true);
    drawFrame(sprite);
    EXPECT_EQ(readPixel(24, 14), (GLPixel{0, 255, 0, 255}));

    // An untextured sprite is a quad of its colour.
    auto* plain = new CCSprite();
    plain->init();
    plain->setTextureRect(CCRect(0, 0, 10, 10));
    plain->setAnchorPoint(CCPointZero);
    plain->setColor({0, 0, 255});
    EXPECT_EQ(drawFrame(plain), 1u);
    EXPECT_EQ(readPixel(5, 5), (GLPixel{0, 0, 255, 255}));
    plain->release();
}

TEST_F(CCSpriteTest, AnimationNameThatIsNotCachedLeavesTheFrame)
{
    // Nothing in the engine fills the animation cache, so a name never resolves.
    CCSprite* sprite = spriteWith(rawTexture(64, 32, fixtures::solid(64, 32, kRed)), CCRect(32, 0, 8, 8));
    // The rectangle is not the whole texture, so a lookup that reset the sprite would show. The
    // first pair spells out its type because the list's element type is deduced from it.
    for (const auto& [name, index] : {std::pair<const char*, int>{"walk", 0}, {"walk", -1}, {nullptr, 0}}) {
        sprite->setDisplayFrameWithAnimationName(name, index);
        EXPECT_TRUE(sprite->getTextureRect().equalsToRect(CCRect(32, 0, 8, 8)));
    }
    // The fixture's teardown purges the frame, texture and shader caches but not this one, so the
    // test does it.
    CCAnimationCache::purgeSharedAnimationCache();
}

}  // namespace
