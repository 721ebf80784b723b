/*
 * Checks createMaskedSprite(), which draws an image through a mask's alpha into a render texture
 * and adds that texture to a parent. The fixture writes a three-column mask and a plain red image
 * and loads both into the texture cache. Pixels are then read in two places: in the render texture
 * itself, and on the stage after a tick has drawn it over the background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/MIUtils.h"
#include "game/framework/net/StageTestSupport.h"
#include "support/ImageFixtures.h"

namespace {

using fixtures::Rgba;

class MaskedSpriteTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        // The mask's columns: opaque, half transparent, transparent.
        std::vector<Rgba> mask;
        // Twelve pixels across make three columns of four, with alpha 255, 128 and 0. The mask
        // differs only from left to right, so each row is the same.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x) {
                const uint8_t alpha = x < 4 ? 255 : x < 8 ? 128 : 0;
                mask.push_back({255, 255, 255, alpha});
            }
        }
        load("mask.png", fixtures::pngBytes(12, 8, mask, true));
        load("red.png", fixtures::pngBytes(6, 6, fixtures::solid(6, 6, {255, 0, 0, 255}), true));
    }

    // Goes through the texture cache at once, so a picture that cannot be decoded fails here under
    // its own name and not later as a wrong pixel.
    void load(const char* name, const std::string& bytes)
    {
        folders.resources.write(name, bytes);
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(name), nullptr) << name;
    }

    // A node without children may have no array at all, which counts as 0.
    static unsigned int childCount(CCNode* node)
    {
        return node->getChildren() ? node->getChildren()->count() : 0;
    }

    // A pixel of the render texture itself, through its framebuffer.
    static GLPixel texturePixel(CCRenderTexture* target, int x, int y)
    {
        return readFramebufferPixel(target->getFramebuffer(), x, y);
    }
};

TEST_F(MaskedSpriteTest, TheImageShowsOnlyWhereTheMaskIsOpaque)
{
    // 120 x 80 points centred at (240, 160).
    CCRenderTexture* masked =
        createMaskedSprite("mask.png", "red.png", CCRect(0.5f, 0.5f, 0.25f, 0.25f), mainLayer);
    // The rectangle gives centre and size as fractions of the 480 x 320 layer. A width of 0.25 x
    // 480 = 120 around x = 240 spans 180 to 300, and a height of 80 around y = 160 spans 120 to
    // 200.
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->getParent(), mainLayer);
    EXPECT_TRUE(masked->getPosition().equals(CCPoint(240, 160)));
    EXPECT_TRUE(masked->getTexture()->getContentSizeInPixels().equals(CCSize(120, 80)));

    // In the texture: the mask's thirds at 40 points each, the image scaled by their alpha.
    EXPECT_EQ(texturePixel(masked, 20, 40), (GLPixel{255, 0, 0, 255}));
    // The colour is scaled along with the alpha, so half transparent red is (128, 0, 0, 128). The
    // tolerance of 2 allows for rounding in the blending.
    EXPECT_TRUE(texturePixel(masked, 60, 40).near(GLPixel{128, 0, 0, 128}, 2))
        << testing::PrintToString(texturePixel(masked, 60, 40));
    EXPECT_EQ(texturePixel(masked, 100, 40), (GLPixel{0, 0, 0, 0}));
    EXPECT_EQ(texturePixel(masked, 100, 5), (GLPixel{0, 0, 0, 0}));

    // On the stage, over the black clear colour.
    tick();
    // The texture's left edge is at x = 180, so stage x 200, 240 and 280 are texture x 20, 60 and
    // 100, one in each third. Over opaque black the alpha reads 255 throughout.
    EXPECT_EQ(gl->readPixel(200, 160), (GLPixel{255, 0, 0, 255}));
    EXPECT_EQ(gl->readPixel(200, 125), (GLPixel{255, 0, 0, 255}));
    EXPECT_TRUE(gl->readPixel(240, 160).near(GLPixel{128, 0, 0, 255}, 2))
        << testing::PrintToString(gl->readPixel(240, 160));
    EXPECT_EQ(gl->readPixel(280, 160), (GLPixel{0, 0, 0, 255}));
    EXPECT_EQ(gl->readPixel(170, 160), (GLPixel{0, 0, 0, 255})) << "left of the rectangle";
}

TEST_F(MaskedSpriteTest, ARectangleWithoutAreaGivesNothing)
{
    // Taken before the call, to show that a refused sprite leaves nothing behind in the parent.
    const unsigned int children = childCount(mainLayer);
    testing::internal::CaptureStdout();
    CCRenderTexture* masked =
        createMaskedSprite("mask.png", "red.png", CCRect(0.5f, 0.5f, 0, 0.25f), mainLayer);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(masked, nullptr);
    EXPECT_EQ(childCount(mainLayer), children);
    EXPECT_NE(out.find("no masked sprite of red.png"), std::string::npos) << out;
}

TEST_F(MaskedSpriteTest, AMissingMaskLeavesTheTextureClear)
{
    testing::internal::CaptureStdout();
    CCRenderTexture* masked =
        createMaskedSprite("absent.png", "red.png", CCRect(0.5f, 0.5f, 0.25f, 0.25f), mainLayer);
    testing::internal::GetCapturedStdout();
    // Without its mask the sprite is still created, but the image must not appear unmasked: the
    // texture stays transparent and the stage shows its black background.
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(texturePixel(masked, 20, 40), (GLPixel{0, 0, 0, 0}));
    tick();
    EXPECT_EQ(gl->readPixel(200, 160), (GLPixel{0, 0, 0, 255}));
}

}  // namespace
