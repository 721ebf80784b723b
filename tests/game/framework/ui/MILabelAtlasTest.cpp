#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/MILabelAtlas.h"
#include "game/framework/net/StageTestSupport.h"
#include "support/ImageFixtures.h"

namespace {

using fixtures::Rgba;

constexpr int kGlyphWidth = 42;
constexpr int kGlyphHeight = 52;

// The digits 0 to 9 in one row of 42 x 52 cells; cell k is solid with red 20 k + 40.
Rgba digitColour(int k)
{
    return {static_cast<uint8_t>(20 * k + 40), 0, 255, 255};
}

std::string digitMap()
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < 10 * kGlyphWidth; ++x) pixels.push_back(digitColour(x / kGlyphWidth));
    }
    return fixtures::pngBytes(10 * kGlyphWidth, kGlyphHeight, pixels, true);
}

// Labels in a 200 x 104 panel at the origin, so a rectangle (0.5, 0.5, 0.5, 0.25) is 100 x 26
// points around (100, 52).
class MILabelAtlasTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        folders.resources.write("char_map_digits.png", digitMap());
        MILabelAtlas::setCharMap("char_map_digits.png", kGlyphWidth, kGlyphHeight, '0');
        panel = new CCNode();
        panel->setContentSize(CCSize(200, 104));
        mainLayer->addChild(panel);
        panel->release();
    }

    void TearDown() override
    {
        MILabelAtlas::setCharMap("", 0, 0, 0);
        StageTest::TearDown();
    }

    MILabelAtlas* atlas(const char* text, int hAlignment)
    {
        return MILabelAtlas::create(text, CCRect(0.5f, 0.5f, 0.5f, 0.25f), panel, hAlignment, 1, 1);
    }

    static float left(CCNode* node) { return node->boundingBox().getMinX(); }
    static float right(CCNode* node) { return node->boundingBox().getMaxX(); }

    CCNode* panel = nullptr;
};

TEST_F(MILabelAtlasTest, AnEmptyTextShowsSeventeenZerosUntilATextOrNumberIsSet)
{
    MILabelAtlas* label = atlas("", 1);
    EXPECT_EQ(label->getParent(), panel);
    EXPECT_STREQ(label->getString(), "00000000000000000");
    EXPECT_TRUE(label->getContentSize().equals(CCSize(17 * kGlyphWidth, kGlyphHeight)));

    label->setNumber(1500);
    EXPECT_STREQ(label->getString(), "1500");  // a plain-text label shows the number in full
    EXPECT_EQ(label->getNumber(), 1500);

    MILabelAtlas* counted = MILabelAtlas::createWithNumber(1500, CCRect(0.5f, 0.5f, 0.5f, 0.25f), panel, 3, 1, 1, 0);
    EXPECT_EQ(counted->getParent(), nullptr);
    EXPECT_STREQ(counted->getString(), "1500");
    counted->setKThreshold(1000);
    counted->setNumber(1500);
    EXPECT_STREQ(counted->getString(), "1.5K");
    counted->setMThreshold(1000000);
    counted->setNumber(-2500000);
    EXPECT_STREQ(counted->getString(), "-2.5M");
    EXPECT_FALSE(counted->isTimeFormat());

    MILabelAtlas* clock = MILabelAtlas::createWithNumber(83000, CCRect(0.5f, 0.5f, 0.5f, 0.25f), panel, 1, 1, 1, 0);
    EXPECT_STREQ(clock->getString(), "01:23");
    EXPECT_TRUE(clock->isTimeFormat());
}

// 52-high glyphs in a rectangle 26 high are drawn at half size, whatever the text.
TEST_F(MILabelAtlasTest, EveryTextIsScaledToTheRectanglesHeight)
{
    MILabelAtlas* label = atlas("12", 1);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(label->boundingBox().size.height, 26);
    label->setString("1234567");
    EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(label->boundingBox().size.width, 7 * 21);

    MILabelAtlas* tall = MILabelAtlas::create("1", CCRect(0.5f, 0.5f, 0.5f, 1), panel, 1, 1, 0);
    EXPECT_FLOAT_EQ(tall->getScale(), 2.0f);
}

// Whatever the width of a new text, a left-aligned label keeps its left edge on the rectangle's,
// a right-aligned one its right edge, a centred one its centre; the requested point stays.
TEST_F(MILabelAtlasTest, ANewTextKeepsItsAlignmentInTheRectangle)
{
    struct Case
    {
        int alignment;
        float edge;  // left edge, centre or right edge
    };
    const Case cases[] = {{0, 50}, {1, 100}, {2, 150}};
    const char* texts[] = {"1", "123", "12345678", ""};
    for (const Case& c : cases) {
        MILabelAtlas* label = atlas("12", c.alignment);
        for (const char* text : texts) {
            SCOPED_TRACE(std::to_string(c.alignment) + " '" + text + "'");
            label->setString(text);
            const float shown = c.alignment == 0 ? left(label)
                                : c.alignment == 1 ? (left(label) + right(label)) / 2
                                                   : right(label);
            EXPECT_NEAR(shown, c.edge, 1e-3);
            EXPECT_NEAR(label->boundingBox().getMinY(), 39, 1e-3);
            EXPECT_TRUE(label->getPosition().equals(CCPoint(100, 52)));
        }
    }

    // Moving the label moves the rectangle; the alignment holds there.
    MILabelAtlas* label = atlas("123", 2);
    label->setPosition(CCPoint(60, 30));
    EXPECT_TRUE(label->getPosition().equals(CCPoint(60, 30)));
    EXPECT_NEAR(right(label), 110, 1e-3);
    label->setNumber(4);
    EXPECT_NEAR(right(label), 110, 1e-3);
    EXPECT_NEAR(left(label), 110 - 21, 1e-3);
}

TEST_F(MILabelAtlasTest, DrawsTheGlyphsAtHalfSizeInsideTheRectangle)
{
    atlas("05", 2);
    tick();
    // The text spans x 108 to 150 and y 39 to 65 on screen.
    const GLPixel zero{digitColour(0).r, 0, 255, 255};
    const GLPixel five{digitColour(5).r, 0, 255, 255};
    const GLPixel black{0, 0, 0, 255};
    EXPECT_TRUE(gl->readPixel(110, 41).near(zero, 2));
    EXPECT_TRUE(gl->readPixel(126, 62).near(zero, 2));
    EXPECT_TRUE(gl->readPixel(132, 41).near(five, 2));
    EXPECT_TRUE(gl->readPixel(148, 62).near(five, 2));
    EXPECT_EQ(gl->readPixel(106, 52), black);
    EXPECT_EQ(gl->readPixel(152, 52), black);
    EXPECT_EQ(gl->readPixel(130, 37), black);
    EXPECT_EQ(gl->readPixel(130, 66), black);
}

TEST_F(MILabelAtlasTest, ALabelMadeWithoutAUsableCharacterMapDrawsNothing)
{
    MILabelAtlas::setCharMap("", 0, 0, 0);
    MILabelAtlas* none = atlas("12", 1);
    MILabelAtlas::setCharMap("char_map_digits.png", -3, kGlyphHeight, '0');
    MILabelAtlas* refused = atlas("12", 1);
    none->setNumber(5);
    refused->setString("123");
    EXPECT_STREQ(none->getString(), "5");
    tick();
    EXPECT_EQ(gl->readPixel(100, 52), (GLPixel{0, 0, 0, 255}));
}

}  // namespace
