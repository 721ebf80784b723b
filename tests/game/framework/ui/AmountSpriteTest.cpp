/*
 * Checks the widget that shows an amount as a row of pieces: an optional cross image, the digits,
 * and a k or m image for large amounts. The fixture registers one plain coloured image per piece,
 * so a test can find a piece by its image name and recognise it on screen by its colour. Most
 * checks read the widget's children and their boxes right after it is built; the drawing test
 * renders a frame and reads pixels back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/ui/AmountSprite.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MISprite.h"
#include "game/framework/ui/WidgetStageTest.h"

namespace {
const char* const kPrefix = "char_map_white_frame";
// The widget is only given the prefix, so these names must stay the prefix plus "_cross.png",
// "_k.png" and "_m.png" for it to find the images.
const char* const kCross = "char_map_white_frame_cross.png";
const char* const kK = "char_map_white_frame_k.png";
const char* const kM = "char_map_white_frame_m.png";

class AmountSpriteTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        // Thirteen 17 x 22 glyphs from "-" to "9".
        loadImage("char_map_white_frame.png", 17 * 13, 22, kWhite);
        // The widths differ so that a mixed-up piece shows in the layout: scaled from 22 to 32
        // high, the cross becomes 32 wide and the k 16.
        loadImage(kCross, 22, 22, kBlue);
        loadImage(kK, 11, 22, kGreen);
        loadImage(kM, 16, 22, kRed);
    }

    // 240 x 32 around the stage's centre.
    AmountSprite* make(int64_t amount, bool cross, bool suffix, int alignment)
    {
        // The rectangle is in fractions of the 480 x 320 stage: 0.5 * 480 = 240 wide and 0.1 * 320
        // = 32 high. Creating the widget also puts it on the main layer, so callers don't add it
        // themselves.
        return AmountSprite::create(amount, cross, suffix, kPrefix, CCRect(0.5f, 0.5f, 0.5f, 0.1f), mainLayer,
                                    alignment);
    }

    // The children's extent along x in the widget's space.
    static std::pair<float, float> rowExtent(AmountSprite* sprite)
    {
        // Both start beyond any real position, so the first child replaces them. The widget must
        // have at least one child.
        float left = 1e9f;
        float right = -1e9f;
        for (unsigned int i = 0; i < sprite->getChildren()->count(); ++i) {
            const CCRect box = static_cast<CCNode*>(sprite->getChildren()->objectAtIndex(i))->boundingBox();
            left = std::min(left, box.getMinX());
            right = std::max(right, box.getMaxX());
        }
        return {left, right};
    }
};

TEST_F(AmountSpriteTest, ShortensFromAThousandAndOneWithTheSuffixImage)
{
    struct Case
    {
        int64_t amount;
        const char* digits;
        const char* suffix;
    };
    // Both limits are exclusive: 1000 and 1000000 keep the shorter form, and one more moves to the
    // next. 1001 / 1000 is 1.001, shown with one decimal as "1.0". Negative amounts stay in full,
    // however large their size.
    const Case cases[] = {
        {0, "0", nullptr},    {999, "999", nullptr}, {1000, "1000", nullptr},
        {1001, "1.0", kK},    {1500, "1.5", kK},     {1000000, "1000.0", kK},
        {1000001, "1.0", kM}, {1500000, "1.5", kM},  {-5000, "-5000", nullptr},
    };
    // One widget goes through all the cases, so each amount has to clear away the pieces of the
    // one before, such as the k when 1000001 follows 1000000.
    AmountSprite* sprite = make(1, true, true, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        sprite->setAmount(c.amount);
        MILabelAtlas* digits = onlyChildOf<MILabelAtlas>(sprite);
        ASSERT_NE(digits, nullptr);
        EXPECT_STREQ(digits->getString(), c.digits);
        EXPECT_NE(spriteOf(sprite, kCross), nullptr);
        // Compares pointers, not text, which works because the table uses the same constants. A
        // literal with equal text in the table could fail here.
        EXPECT_EQ(spriteOf(sprite, kK) != nullptr, c.suffix == kK);
        EXPECT_EQ(spriteOf(sprite, kM) != nullptr, c.suffix == kM);
        // Rebuilt, not stacked.
        EXPECT_EQ(sprite->getChildren()->count(), c.suffix != nullptr ? 3u : 2u);
    }

    // With the suffix turned off, even an amount above a million is written out, and the digits
    // are the only child.
    AmountSprite* full = make(1000001, false, false, 0);
    EXPECT_STREQ(onlyChildOf<MILabelAtlas>(full)->getString(), "1000001");
    EXPECT_EQ(spriteOf(full, kCross), nullptr);
    EXPECT_EQ(spriteOf(full, kM), nullptr);
    EXPECT_EQ(full->getChildren()->count(), 1u);
}

TEST_F(AmountSpriteTest, TheRowSitsLeftCentredOrRightWithThePiecesSideBySide)
{
    for (int alignment = 0; alignment <= 2; ++alignment) {
        for (bool cross : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "alignment " << alignment << (cross ? " with" : " without") << " cross");
            AmountSprite* sprite = make(2500, cross, true, alignment);
            CCSprite* crossSprite = spriteOf(sprite, kCross);
            MILabelAtlas* digits = onlyChildOf<MILabelAtlas>(sprite);
            CCSprite* suffix = spriteOf(sprite, kK);
            ASSERT_NE(digits, nullptr);
            ASSERT_NE(suffix, nullptr);
            // Also protects the cross checks below, which use the pointer whenever a cross was
            // asked for.
            ASSERT_EQ(crossSprite != nullptr, cross);

            // Every piece is as high as the widget, the images keeping their aspect.
            EXPECT_NEAR(suffix->boundingBox().size.width, 16, 0.01f);
            EXPECT_NEAR(suffix->boundingBox().size.height, 32, 0.01f);
            EXPECT_NEAR(digits->boundingBox().size.height, 32, 0.01f);
            // Three glyphs, the point being as wide as a digit: 51 image pixels scaled by 32 / 22
            // give about 74.18.
            const float digitsWidth = 3 * 17 * 32.0f / 22;  // "2.5"
            EXPECT_NEAR(digits->boundingBox().size.width, digitsWidth, 0.01f);
            float crossWidth = 0;
            if (cross) {
                crossWidth = crossSprite->boundingBox().size.width;
                EXPECT_NEAR(crossWidth, 32, 0.01f);
                EXPECT_NEAR(crossSprite->boundingBox().getMaxX(), digits->boundingBox().getMinX(), 0.01f);
                // Half the widget's height of 32, so the pieces are centred vertically.
                EXPECT_FLOAT_EQ(crossSprite->getPositionY(), 16);
            }
            EXPECT_NEAR(digits->boundingBox().getMaxX(), suffix->boundingBox().getMinX(), 0.01f);
            EXPECT_FLOAT_EQ(digits->getPositionY(), 16);
            EXPECT_FLOAT_EQ(suffix->getPositionY(), 16);

            const float total = crossWidth + digitsWidth + 16;
            EXPECT_NEAR(sprite->getContentWidth(), total, 0.01f);
            const auto [left, right] = rowExtent(sprite);
            EXPECT_NEAR(right - left, total, 0.01f);
            // With the cross the row is 32 + 74.18 + 16 = 122.18 wide, so it starts at 0, 58.91 or
            // 117.82 in the 240 wide widget.
            const float expectedLeft = alignment == 0 ? 0 : alignment == 1 ? 120 - total / 2 : 240 - total;
            EXPECT_NEAR(left, expectedLeft, 0.01f);
            sprite->removeFromParentAndCleanup(true);
        }
    }
}

TEST_F(AmountSpriteTest, DrawsCrossDigitsAndSuffixFromTheLeftEdge)
{
    // Widget from x 120 to 360, y 144 to 176: cross 120..152, "1.0" 152..226.2, k 226.2..242.2.
    make(1001, true, true, 0);
    tick();
    EXPECT_EQ(pixel(136, 160), (GLPixel{0, 0, 255, 255}));
    // The glyph image is solid white, so any point within the digits is white, even in the cell of
    // the decimal point.
    EXPECT_EQ(pixel(186, 160), (GLPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixel(234, 160), (GLPixel{0, 255, 0, 255}));
    // Just past the row's end at 242.2 but still inside the widget; the next check lies just
    // outside the widget's height. Both must show the bare background.
    EXPECT_EQ(pixel(250, 160), (GLPixel{0, 0, 0, 255}));
    EXPECT_EQ(pixel(136, 180), (GLPixel{0, 0, 0, 255}));
}

TEST_F(AmountSpriteTest, APrefixWithoutAKnownMapShowsNoDigits)
{
    testing::internal::CaptureStdout();
    AmountSprite* sprite = AmountSprite::create(1234, false, true, "char_map_gold",
                                                CCRect(0.5f, 0.5f, 0.5f, 0.1f), mainLayer, 1);
    // Reading the output also ends the capture, so later failure messages are printed normally.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(onlyChildOf<MILabelAtlas>(sprite), nullptr);
    EXPECT_NE(out.find("no character map for char_map_gold"), std::string::npos) << out;
    // Draws a frame to show that a widget without digits can still be rendered.
    tick();
}

TEST_F(AmountSpriteTest, ACrossImageThatIsNotLoadedTakesNoRoomBeforeTheDigits)
{
    // Thirteen 14 x 17 glyphs; no cross or suffix images for this map.
    loadImage("char_map_teal_frame.png", 14 * 13, 17, kWhite);
    testing::internal::CaptureStdout();
    // 250 is below the shortening limit, so no suffix is due and only the cross is missing.
    AmountSprite* sprite = AmountSprite::create(250, true, true, "char_map_teal_frame",
                                                CCRect(0.5f, 0.5f, 0.5f, 0.1f), mainLayer, 0);
    testing::internal::GetCapturedStdout();
    MILabelAtlas* digits = onlyChildOf<MILabelAtlas>(sprite);
    ASSERT_NE(digits, nullptr);
    EXPECT_NEAR(digits->boundingBox().getMinX(), 0, 0.01f);
    // The width is that of "250" alone, 42 * 32 / 17 or about 79.06, with no gap kept for the
    // cross.
    EXPECT_NEAR(sprite->getContentWidth(), 3 * 14 * 32.0f / 17, 0.01f);
}

}  // namespace
