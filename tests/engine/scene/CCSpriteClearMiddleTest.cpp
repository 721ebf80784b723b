// A sprite of a frame-like picture draws on its own without the quad's part over the picture's
// clear middle; a batch node still draws every quad whole, so the two must give the same pixels.
#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

constexpr int kWide = 30;
constexpr int kHigh = 22;

// A frame of stripes, half-transparent on its inner edge, round a clear opening from (left, top)
// of the given size.
std::vector<fixtures::Rgba> framePixels(int left, int top, int wide, int high)
{
    std::vector<fixtures::Rgba> pixels;
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            const bool open = x >= left && x < left + wide && y >= top && y < top + high;
            const bool rim = x >= left - 1 && x <= left + wide && y >= top - 1 && y <= top + high;
            if (open) {
                pixels.push_back({0, 0, 0, 0});
            } else if (rim) {
                pixels.push_back({240, 240, 90, 120});
            } else {
                pixels.push_back((x + y) % 3 == 0 ? fixtures::Rgba{30, 60, 200, 255}
                                                  : fixtures::Rgba{20, 180, 90, 255});
            }
        }
    }
    return pixels;
}

struct Placement
{
    const char* what;
    float scaleX;
    float scaleY;
    float rotation;
    bool flipX;
    GLubyte opacity;
    ccColor3B colour;
    ccBlendFunc blend;
    // A part of the picture (x, y, width, height in texels), or the whole when empty.
    CCRect part;
};

class CCSpriteClearMiddleTest : public SpriteGLTest
{
protected:
    std::vector<GLPixel> drawn(CCTexture2D* texture, const Placement& place, bool batched)
    {
        auto* root = new CCNode();
        root->autorelease();
        root->addChild(CCLayerColor::create(ccColor4B{200, 30, 30, 255}, 128, 96));
        // Something under the opening, so that what shows through it is not the clear colour.
        CCLayerColor* under = CCLayerColor::create(ccColor4B{40, 40, 160, 255}, 30, 20);
        under->setPosition(CCPoint(50, 40));
        root->addChild(under);
        auto* sprite = new CCSprite();
        EXPECT_TRUE(sprite->initWithTexture(texture));
        if (place.part.size.width > 0) sprite->setTextureRect(place.part);
        sprite->setPosition(CCPoint(60.4f, 47.7f));
        sprite->setScaleX(place.scaleX);
        sprite->setScaleY(place.scaleY);
        sprite->setRotation(place.rotation);
        sprite->setFlipX(place.flipX);
        sprite->setOpacity(place.opacity);
        sprite->setColor(place.colour);
        if (batched) {
            CCSpriteBatchNode* batch = CCSpriteBatchNode::create(texture, 4);
            batch->setBlendFunc(place.blend);
            batch->addChild(sprite);
            root->addChild(batch);
        } else {
            sprite->setBlendFunc(place.blend);
            root->addChild(sprite);
        }
        sprite->release();
        drawFrame(root);
        return readRegion(0, 0, gl().width(), gl().height());
    }
};

TEST_F(CCSpriteClearMiddleTest, TheClearMiddleIsFoundOneTexelInFromWhatShows)
{
    struct Case
    {
        const char* what;
        int left, top, wide, high;
        CCRect expected;
    };
    const Case cases[] = {
        {"an opening round the middle", 4, 3, 20, 15, CCRect(5, 4, 18, 13)},
        {"an opening off the middle", 1, 1, 8, 6, CCRect()},
        {"an opening too narrow to filter inside", 14, 3, 2, 15, CCRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCTexture2D* texture = pngTexture(kWide, kHigh, framePixels(c.left, c.top, c.wide, c.high));
        expectRect(texture->getClearRect(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height);
    }
    // Made from bytes, not an image: nothing is known of its texels.
    CCTexture2D* raw = rawTexture(kWide, kHigh, framePixels(4, 3, 20, 15));
    EXPECT_EQ(raw->getClearRect().size.width, 0);
}

TEST_F(CCSpriteClearMiddleTest, DrawnAloneItLooksAsInABatch)
{
    const ccBlendFunc premultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    const ccColor3B white{255, 255, 255};
    const Placement places[] = {
        {"as large as it is", 1, 1, 0, false, 255, white, premultiplied, CCRect()},
        {"grown unevenly", 3.3f, 2.6f, 0, false, 255, white, premultiplied, CCRect()},
        {"shrunk", 0.37f, 0.41f, 0, false, 255, white, premultiplied, CCRect()},
        {"grown off the pixel grid", 1.93f, 3.07f, 0, false, 255, white, premultiplied, CCRect()},
        // Drawn whole: the parts' edges would not be exactly the quad's.
        {"turned", 2.2f, 2.2f, 17, false, 255, white, premultiplied, CCRect()},
        // Mirrored across by its picture, upside down by its scale.
        {"mirrored both ways", 2.5f, -2.1f, 0, true, 255, white, premultiplied, CCRect()},
        {"faded and tinted", 2.5f, 2.1f, 0, false, 128, {120, 255, 60}, premultiplied, CCRect()},
        {"straight alpha",
         2.5f,
         2.1f,
         0,
         false,
         255,
         white,
         {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
         CCRect()},
        {"added", 2.5f, 2.1f, 0, false, 255, white, {GL_ONE, GL_ONE}, CCRect()},
        {"a part reaching into the opening", 2.5f, 2.1f, 0, false, 255, white, premultiplied,
         CCRect(10, 0, 20, 12)},
        {"a part wholly in the opening", 2.5f, 2.1f, 0, false, 255, white, premultiplied,
         CCRect(8, 6, 10, 8)},
    };
    CCTexture2D* texture = pngTexture(kWide, kHigh, framePixels(4, 3, 20, 15));
    ASSERT_GT(texture->getClearRect().size.width, 0);
    for (const Placement& place : places) {
        SCOPED_TRACE(place.what);
        const std::vector<GLPixel> batched = drawn(texture, place, true);
        const std::vector<GLPixel> alone = drawn(texture, place, false);
        ASSERT_EQ(batched.size(), alone.size());
        int differing = 0;
        for (size_t i = 0; i < batched.size(); ++i) differing += batched[i] == alone[i] ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
