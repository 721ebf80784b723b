// A frame trimmed of its transparent border, placed back by its offset and source size, must draw
// the very pixels the whole picture draws: sheets are packed trimmed to spare the fill rate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

constexpr int kPictureWidth = 30;
constexpr int kPictureHeight = 22;

// A soft, translucent blob off the picture's centre with a hard opaque bar, on a transparent
// border of uneven width: both filtering at the shown part's edges and the offset matter.
std::vector<fixtures::Rgba> blobPixels()
{
    std::vector<fixtures::Rgba> pixels(static_cast<size_t>(kPictureWidth * kPictureHeight), {0, 0, 0, 0});
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            fixtures::Rgba& p = pixels[static_cast<size_t>(y * kPictureWidth + x)];
            const float d = std::hypot(static_cast<float>(x) - 11.5f, static_cast<float>(y) - 8.0f);
            if (d < 6.0f) p = {240, 140, 40, static_cast<uint8_t>(60 + 30 * (6.0f - d))};
            if (y == 14 && x >= 9 && x < 20) p = {40, 200, 250, 255};
        }
    }
    return pixels;
}

// Rows from the top, as the picture is stored: the shown part's box (left, top, right, bottom)
// grown by one transparent pixel, as the packer cuts it.
struct Box
{
    int left, top, right, bottom;
};

Box trimBox(const std::vector<fixtures::Rgba>& pixels)
{
    Box box{kPictureWidth, kPictureHeight, 0, 0};
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            if (pixels[static_cast<size_t>(y * kPictureWidth + x)].a == 0) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    }
    return {std::max(box.left - 1, 0), std::max(box.top - 1, 0), std::min(box.right + 1, kPictureWidth),
            std::min(box.bottom + 1, kPictureHeight)};
}

struct Placement
{
    const char* what;
    CCPoint position;
    float scaleX;
    float scaleY;
    float rotation;
    bool flipX;
    bool batched;
};

class CCSpriteTrimmedFrameTest : public SpriteGLTest
{
protected:
    // The frame drawn over a grey layer at the placement; the whole window read back.
    std::vector<GLPixel> drawn(CCSpriteFrame* frame, const Placement& place)
    {
        auto* root = new CCNode();
        root->autorelease();
        root->addChild(CCLayerColor::create(ccColor4B{90, 110, 70, 255}, 96, 80));
        auto* sprite = new CCSprite();
        EXPECT_TRUE(sprite->initWithSpriteFrame(frame));
        sprite->setPosition(place.position);
        sprite->setScaleX(place.scaleX);
        sprite->setScaleY(place.scaleY);
        sprite->setRotation(place.rotation);
        sprite->setFlipX(place.flipX);
        if (place.batched) {
            CCSpriteBatchNode* batch = CCSpriteBatchNode::create(frame->getTexture(), 4);
            batch->addChild(sprite);
            root->addChild(batch);
        } else {
            root->addChild(sprite);
        }
        sprite->release();
        drawFrame(root);
        return readRegion(0, 0, gl().width(), gl().height());
    }
};

TEST_F(CCSpriteTrimmedFrameTest, TrimmedFrameDrawsTheWholePicturesPixels)
{
    const std::vector<fixtures::Rgba> pixels = blobPixels();
    CCTexture2D* texture = pngTexture(kPictureWidth, kPictureHeight, pixels);
    const CCSize source(kPictureWidth, kPictureHeight);
    CCSpriteFrame* whole =
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, kPictureWidth, kPictureHeight), false, CCPointZero, source);
    const Box box = trimBox(pixels);
    ASSERT_GT(box.left, 0);
    ASSERT_LT(box.bottom, kPictureHeight);
    // From the picture's centre to the shown part's, y upwards.
    const CCPoint offset((box.left + box.right - kPictureWidth) / 2.0f,
                         (kPictureHeight - box.top - box.bottom) / 2.0f);
    CCSpriteFrame* trimmed = CCSpriteFrame::createWithTexture(
        texture,
        CCRect(static_cast<float>(box.left), static_cast<float>(box.top), static_cast<float>(box.right - box.left),
               static_cast<float>(box.bottom - box.top)),
        false, offset, source);

    const Placement placements[] = {
        {"as it is", CCPoint(40, 30), 1, 1, 0, false, false},
        {"enlarged off the pixel grid", CCPoint(47.3f, 38.6f), 2.5f, 2.2f, 0, false, false},
        {"shrunk", CCPoint(30.5f, 20.25f), 0.6f, 0.45f, 0, false, false},
        {"mirrored", CCPoint(44, 36), 1.8f, 1.8f, 0, true, false},
        {"turned", CCPoint(48, 40), 1.5f, 1.5f, 33, false, false},
        {"in a batch, mirrored and turned", CCPoint(45.7f, 41.2f), 1.7f, 2.1f, -20, true, true},
    };
    for (const Placement& place : placements) {
        SCOPED_TRACE(place.what);
        const std::vector<GLPixel> expected = drawn(whole, place);
        const std::vector<GLPixel> actual = drawn(trimmed, place);
        ASSERT_EQ(expected.size(), actual.size());
        int differing = 0;
        for (size_t i = 0; i < expected.size(); ++i) differing += actual[i] == expected[i] ? 0 : 1;
        EXPECT_EQ(differing, 0);
        // The picture did draw: some pixel differs from the grey layer.
        int shown = 0;
        for (const GLPixel& p : expected) shown += p == GLPixel{90, 110, 70, 255} ? 0 : 1;
        EXPECT_GT(shown, 20);
    }
}

}  // namespace
