// A sprite of an opaque picture draws on its own without blending; a batch node still blends
// every quad it draws, so the two must give the same pixels.
#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

constexpr int kSide = 12;

// Pixels fall into three-pixel squares: (0, 0) gives 0 + 0, even and so dark, while (3, 0) gives 1
// + 0, odd and light. One alpha serves the whole picture, so the caller decides whether it is
// opaque.
std::vector<fixtures::Rgba> checkerPixels(uint8_t alpha)
{
    std::vector<fixtures::Rgba> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool dark = ((x / 3) + (y / 3)) % 2 == 0;
            pixels.push_back(dark ? fixtures::Rgba{30, 60, 200, alpha} : fixtures::Rgba{250, 220, 40, alpha});
        }
    }
    return pixels;
}

struct Look
{
    const char* what;
    uint8_t textureAlpha;
    GLubyte opacity;
    ccColor3B colour;
    ccBlendFunc blend;
};

class CCSpriteOpaqueDrawTest : public SpriteGLTest
{
protected:
    // Draws the sprite over a red layer and reads the window back. Both ways share the fractional
    // position, the uneven scales and the turn; the look's blend goes to whichever node issues the
    // draw, the batch or the sprite.
    std::vector<GLPixel> drawn(CCTexture2D* texture, const Look& look, bool batched)
    {
        auto* root = new CCNode();
        root->autorelease();
        root->addChild(CCLayerColor::create(ccColor4B{200, 30, 30, 255}, 96, 80));
        auto* sprite = new CCSprite();
        EXPECT_TRUE(sprite->initWithTexture(texture));
        sprite->setPosition(CCPoint(40.4f, 33.7f));
        sprite->setScaleX(3.3f);
        sprite->setScaleY(2.6f);
        sprite->setRotation(17);
        sprite->setOpacity(look.opacity);
        sprite->setColor(look.colour);
        if (batched) {
            CCSpriteBatchNode* batch = CCSpriteBatchNode::create(texture, 4);
            batch->setBlendFunc(look.blend);
            batch->addChild(sprite);
            root->addChild(batch);
        } else {
            sprite->setBlendFunc(look.blend);
            root->addChild(sprite);
        }
        sprite->release();
        drawFrame(root);
        return readRegion(0, 0, gl().width(), gl().height());
    }
};

TEST_F(CCSpriteOpaqueDrawTest, DrawnAloneItLooksAsInABatch)
{
    const ccBlendFunc premultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // The first three looks come out the same with or without blending; the last three do not.
    // With GL_ONE, GL_ONE a dark square over the layer gives (30 + 200, 60 + 30, 200 + 30), or
    // (230, 90, 230), where a plain overwrite would leave (30, 60, 200).
    const Look looks[] = {
        {"opaque", 255, 255, {255, 255, 255}, premultiplied},
        {"opaque and tinted", 255, 255, {120, 255, 60}, premultiplied},
        {"opaque, straight alpha", 255, 255, {255, 255, 255}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        {"faded", 255, 128, {255, 255, 255}, premultiplied},
        {"translucent picture", 200, 255, {255, 255, 255}, premultiplied},
        {"opaque but added", 255, 255, {255, 255, 255}, {GL_ONE, GL_ONE}},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        CCTexture2D* texture = pngTexture(kSide, kSide, checkerPixels(look.textureAlpha));
        // Only the picture counts here: the faded look has an opaque texture although its sprite's
        // opacity is 128.
        EXPECT_EQ(texture->isOpaque(), look.textureAlpha == 255);
        const std::vector<GLPixel> batched = drawn(texture, look, true);
        const std::vector<GLPixel> alone = drawn(texture, look, false);
        ASSERT_EQ(batched.size(), alone.size());
        int differing = 0;
        // Two windows without a sprite would match as well, so pixels unlike the layer are
        // counted. The quad spans 39.6 by 31.2, about 1235 pixels, well over 500.
        int covered = 0;
        for (size_t i = 0; i < batched.size(); ++i) {
            differing += batched[i] == alone[i] ? 0 : 1;
            covered += alone[i] == GLPixel{200, 30, 30, 255} ? 0 : 1;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(covered, 500);
    }
}

}  // namespace
