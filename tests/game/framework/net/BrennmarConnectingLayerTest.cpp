#include <gtest/gtest.h>

#include <vector>

#include "StageTestSupport.h"
#include "framework/net/BrennmarConnectingLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "support/ImageFixtures.h"

namespace {

constexpr fixtures::Rgba kRed{255, 0, 0, 255};
constexpr fixtures::Rgba kBlue{0, 0, 255, 255};
constexpr fixtures::Rgba kGreen{0, 255, 0, 255};

// A square sign, red on its left half and blue on its right, so a half turn shows.
std::string halfAndHalf(int side)
{
    std::vector<fixtures::Rgba> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) pixels.push_back(x < side / 2 ? kRed : kBlue);
    }
    return fixtures::pngBytes(side, side, pixels, true);
}

class BrennmarConnectingLayerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        folders.resources.write("tag_waiting.png", halfAndHalf(40));
        folders.resources.write("bg_table_item_6.png",
                                fixtures::pngBytes(107, 59, fixtures::solid(107, 59, kGreen), true));
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage("tag_waiting.png"), nullptr);
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage("bg_table_item_6.png"), nullptr);
    }

    GLPixel pixel(int x, int y) { return gl->readPixel(x, y); }

    static MIScale9Sprite* box(CCNode* overlay)
    {
        for (unsigned int i = 0; overlay->getChildren() != nullptr && i < overlay->getChildren()->count();
             ++i) {
            if (auto* found = dynamic_cast<MIScale9Sprite*>(overlay->getChildren()->objectAtIndex(i)))
                return found;
        }
        return nullptr;
    }
};

TEST_F(BrennmarConnectingLayerTest, AWaitingSignTurnsOnABoxInTheMiddle)
{
    auto* overlay = dynamic_cast<BrennmarConnectingLayer*>(MI::sharedMI()->showConnectingLayer(nullptr, 15));
    ASSERT_NE(overlay, nullptr);
    CCSprite* sign = overlay->getWaitingSign();
    ASSERT_NE(sign, nullptr);
    // The sign is 0.2 of the screen high with its aspect kept; the box 1.8 times as wide, 0.3 high.
    EXPECT_FLOAT_EQ(sign->boundingBox().size.width, 64);
    EXPECT_FLOAT_EQ(sign->boundingBox().size.height, 64);
    EXPECT_FLOAT_EQ(sign->getPositionX(), 240);
    EXPECT_FLOAT_EQ(sign->getPositionY(), 160);
    MIScale9Sprite* panel = box(overlay);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getContentSize().width, 64 * 1.8f);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 96);
    EXPECT_TRUE(panel->getCapInsets().equalsToRect(CCRect(17, 16, 73, 27)));

    // Its actions start counting on the next frame; then every 0.05 s it turns by 30 degrees at
    // once. Stepped a millisecond at a time: a turn every 50 of them, give or take rounding.
    tick();
    const float start = sign->getRotation();
    float last = start;
    std::vector<int> turnedAt;
    for (int ms = 1; ms <= 620; ++ms) {
        tick(0.001);
        if (sign->getRotation() != last) {
            EXPECT_FLOAT_EQ(sign->getRotation() - last, 30.0f) << "at " << ms << " ms";
            turnedAt.push_back(ms);
            last = sign->getRotation();
        }
    }
    ASSERT_EQ(turnedAt.size(), 12u) << testing::PrintToString(turnedAt);
    int previous = 0;
    for (int ms : turnedAt) {
        EXPECT_NEAR(ms - previous, 50, 1);
        previous = ms;
    }
    const GLPixel red{255, 0, 0, 255};
    const GLPixel blue{0, 0, 255, 255};
    const GLPixel green{0, 255, 0, 255};
    EXPECT_EQ(pixel(220, 160), red);
    EXPECT_EQ(pixel(260, 160), blue);
    EXPECT_EQ(pixel(290, 160), green);
    EXPECT_EQ(pixel(240, 200), green);
    // Undimmed: the screen around the box stays as it was.
    EXPECT_EQ(pixel(340, 160), (GLPixel{0, 0, 0, 255}));

    // Half a turn more swaps the halves.
    for (int ms = 0; ms < 300; ++ms) tick(0.001);  // to 920 ms: the 18th turn comes at about 900
    EXPECT_FLOAT_EQ(sign->getRotation() - start, 30.0f * 18);
    EXPECT_EQ(pixel(220, 160), blue);
    EXPECT_EQ(pixel(260, 160), red);
}

}  // namespace
