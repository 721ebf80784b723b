/*
 * Checks that a text label formats numbers, sizes itself from fractions of its parent, and keeps
 * its black shadow and outline copies in step with its text. The first tests read the label's
 * state straight after each call, without running a frame. The drawing tests run frames and
 * compare pixels: the fixture captures the text without copies, a test enables the copies and
 * ticks, and the new capture is checked against the shifted first one. Expected positions come
 * from a stage of 480 x 320 points, so a rectangle of (0.5, 0.5, 0.5, 0.25) is 240 x 80 around
 * (240, 160).
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/MILabelTTF.h"
#include "game/framework/net/StageTestSupport.h"

namespace {

// One row sets both thresholds, then the number, and names the text expected. A threshold of 0
// leaves its suffix off: 1234567 with kilo 1000 and mega 0 stays in thousands.
struct NumberCase
{
    int style;
    int64_t value;
    int64_t kilo;
    int64_t mega;
    const char* shown;
};

// A node that never had a child may have no array at all, so null counts as 0.
unsigned int childCount(CCNode* node)
{
    return node->getChildren() != nullptr ? node->getChildren()->count() : 0;
}

bool isBlack(const ccColor3B& colour)
{
    return colour.r == 0 && colour.g == 0 && colour.b == 0;
}

using MILabelTTFTest = StageTest;

TEST_F(MILabelTTFTest, ShowsNumbersInItsStyleWithTheThresholdsSetSoFar)
{
    MILabelTTF* label =
        MILabelTTF::createWithNumber(1500, 0.1f, CCRect(0.5f, 0.5f, 0.5f, 0.2f), mainLayer, 3, 1, 1, 1);
    EXPECT_STREQ(label->getString(), "1500");
    label->setKThreshold(1000);
    EXPECT_STREQ(label->getString(), "1500");  // a threshold alone does not redraw
    label->setNumber(1500);
    EXPECT_STREQ(label->getString(), "1.5K");
    EXPECT_EQ(label->getNumber(), 1500);

    // Abbreviated values are cut, not rounded: 1234567 / 1000 = 1234.567 gives 1234.5K, and style
    // 4 drops the fraction of 1.5 altogether. Time styles take milliseconds: 3723000 is 3723 s, or
    // 1 h 2 min 3 s, and style 1 leaves the hour out. INT64_MIN is there because its magnitude
    // does not fit in int64_t, so negating it to print the digits would overflow.
    const NumberCase cases[] = {
        {3, 1234567, 1000, 1000000, "1.2M"},
        {3, 1234567, 1000, 0, "1234.5K"},
        {3, -999, 1000, 1000000, "-999"},
        {4, 1500, 1000, 1000000, "+1K"},
        {0, 3723000, 0, 0, "01:02:03"},
        {1, 3723000, 0, 0, "02:03"},
        {8, -5, 0, 0, "-0.5%"},
        // A plain-text label has no number style: the number is shown in full.
        {2, 1234567, 1000, 1000000, "1234567"},
        {2, INT64_MIN, 0, 0, "-9223372036854775808"},
        {42, 7, 0, 0, "7"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string("style ") + std::to_string(c.style) + " value " + std::to_string(c.value));
        MILabelTTF* shown =
            MILabelTTF::createWithNumber(0, 0.1f, CCRect(0.5f, 0.5f, 0.5f, 0.2f), mainLayer, c.style, 0, 1, 1);
        // Both thresholds must come before the number, since only setting the number redraws the
        // text.
        shown->setKThreshold(c.kilo);
        shown->setMThreshold(c.mega);
        shown->setNumber(c.value);
        EXPECT_STREQ(shown->getString(), c.shown);
        EXPECT_EQ(shown->getNumber(), c.value);
        EXPECT_EQ(shown->isTimeFormat(), c.style < 2);
        EXPECT_EQ(shown->getKThreshold(), c.kilo);
        EXPECT_EQ(shown->getMThreshold(), c.mega);
    }

    MILabelTTF* text = MILabelTTF::create("plain", 0.1f, CCRect(0.5f, 0.5f, 0.5f, 0.2f), mainLayer, 0, 1, 1);
    EXPECT_STREQ(text->getString(), "plain");
    // The style argument is absent here; such a label reports style 2, the one that shows numbers
    // in full in the table above.
    EXPECT_EQ(text->getStyle(), 2);
    EXPECT_FALSE(text->isTimeFormat());
}

// The box is the rectangle's size centred on its point; the font size follows the parent's height
// as scaled in its own parent.
TEST_F(MILabelTTFTest, TakesItsBoxAndFontSizeFromTheRectangleAndTheParent)
{
    // On the 480 x 320 layer the point is (0.25 * 480, 0.5 * 320) = (120, 160), the box 0.5 * 480
    // by 0.25 * 320, and the font 0.1 * 320 = 32.
    MILabelTTF* label = MILabelTTF::create("Hi", 0.1f, CCRect(0.25f, 0.5f, 0.5f, 0.25f), mainLayer, 1, 0, 2);
    EXPECT_EQ(label->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(label->getPositionX(), 120);
    EXPECT_FLOAT_EQ(label->getPositionY(), 160);
    EXPECT_TRUE(label->getDimensions().equals(CCSize(240, 80)));
    EXPECT_TRUE(label->getContentSize().equals(CCSize(240, 80)));
    EXPECT_FLOAT_EQ(label->getFontSize(), 32);
    EXPECT_STREQ(label->getFontName(), MI::sharedMI()->getDefaultFontName());
    EXPECT_EQ(label->getHorizontalAlignment(), 0);
    EXPECT_EQ(label->getVerticalAlignment(), 2);

    auto* panel = new CCNode();
    panel->setContentSize(CCSize(200, 100));
    panel->setScale(0.5f);
    mainLayer->addChild(panel);
    // The layer retains its child, so this gives up the reference from new and leaves the layer as
    // owner.
    panel->release();
    // With 0 after the parent the label is measured against the panel but not added to it. The
    // panel's scale affects the font only: 0.2 * 100 * 0.5 = 10, while the box stays 0.5 * 100 =
    // 50 high in the panel's own units.
    MILabelTTF* inPanel = MILabelTTF::create("Hi", 0.2f, CCRect(0.5f, 0.5f, 1, 0.5f), panel, 0, 1, 1);
    EXPECT_EQ(inPanel->getParent(), nullptr);
    EXPECT_FLOAT_EQ(inPanel->getFontSize(), 10);  // 0.2 of the 50 points the panel shows
    EXPECT_TRUE(inPanel->getDimensions().equals(CCSize(200, 50)));
    EXPECT_FLOAT_EQ(inPanel->getPositionX(), 100);
}

TEST_F(MILabelTTFTest, TheShadowIsOneBlackCopyTwoPointsLowerFollowingTheText)
{
    MILabelTTF* label = MILabelTTF::create("Old", 0.1f, CCRect(0.5f, 0.5f, 0.5f, 0.25f), mainLayer, 1, 1, 1);
    label->enableShadow();
    // The second call must not add another copy; the child count below would be 2.
    label->enableShadow();
    label->setString("New");
    ASSERT_EQ(childCount(label), 1u);
    CCLabelTTF* shadow = label->getShadowLabel();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), label);
    EXPECT_STREQ(shadow->getString(), "New");
    EXPECT_TRUE(isBlack(shadow->getColor()));
    // A negative order draws the child before its parent's own text, so the copy stays behind it.
    EXPECT_EQ(shadow->getZOrder(), -1);
    EXPECT_TRUE(shadow->getContentSize().equals(label->getContentSize()));
    // Positions are in the label's own 240 x 80 box: its centre is (120, 40), and two points lower
    // is y 38.
    EXPECT_FLOAT_EQ(shadow->getPositionX(), 120);
    EXPECT_FLOAT_EQ(shadow->getPositionY(), 38);
    EXPECT_FLOAT_EQ(shadow->getFontSize(), label->getFontSize());
    EXPECT_STREQ(shadow->getFontName(), label->getFontName());

    // A number shown later reaches the copy too.
    label->setNumber(77);
    EXPECT_STREQ(shadow->getString(), "77");
}

TEST_F(MILabelTTFTest, TheOutlineIsFourBlackCopiesOnePointAwayOnEachSide)
{
    MILabelTTF* label = MILabelTTF::create("Old", 0.1f, CCRect(0.5f, 0.5f, 0.5f, 0.25f), mainLayer, 1, 1, 1);
    label->enableOutline();
    label->enableOutline();
    label->setString("New");
    ASSERT_EQ(childCount(label), 4u);
    // Offsets from the centre (120, 40), in index order: up, down, left, right.
    const CCPoint expected[4] = {CCPoint(120, 41), CCPoint(120, 39), CCPoint(119, 40), CCPoint(121, 40)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CCLabelTTF* copy = label->getOutlineLabel(i);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getParent(), label);
        EXPECT_STREQ(copy->getString(), "New");
        EXPECT_TRUE(isBlack(copy->getColor()));
        EXPECT_EQ(copy->getZOrder(), -1);
        EXPECT_FLOAT_EQ(copy->getPositionX(), expected[i].x);
        EXPECT_FLOAT_EQ(copy->getPositionY(), expected[i].y);
    }
    label->enableShadow();
    // The shadow is a child of its own beside the four outline copies, so neither effect replaces
    // the other.
    EXPECT_EQ(childCount(label), 5u);
}

TEST_F(MILabelTTFTest, TheCopiesKeepTheFontOfTheMomentTheyWereMade)
{
    MILabelTTF* label = MILabelTTF::create("Old", 0.1f, CCRect(0.5f, 0.5f, 0.5f, 0.25f), mainLayer, 1, 1, 1);
    label->enableShadow();
    label->enableOutline();
    const float madeWith = label->getFontSize();
    // Halving the size makes a copy that followed the label's font differ from madeWith.
    label->setFontSize(madeWith / 2);
    label->setString("New");
    std::vector<CCLabelTTF*> copies{label->getShadowLabel()};
    for (int i = 0; i < 4; ++i) copies.push_back(label->getOutlineLabel(i));
    for (CCLabelTTF* copy : copies) {
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->getString(), "New");
        EXPECT_FLOAT_EQ(copy->getFontSize(), madeWith);
    }
}

// White text over grey: the copies show as black exactly where the text, moved by their offsets,
// covers the background.
class MILabelTTFDrawingTest : public StageTest
{
protected:
    // The label's box on screen, read at one pixel per point: 0.5 * 480 by 0.5 * 320 around (240,
    // 160) starts at (120, 80).
    static constexpr int kX = 120, kY = 80, kW = 240, kH = 160;

    void SetUp() override
    {
        StageTest::SetUp();
        // Mid-grey lets both white text and black copies stand out; on the black stage a copy
        // could not be seen.
        CCLayerColor* grey = CCLayerColor::create(ccColor4B{128, 128, 128, 255}, kWidth, kHeight);
        mainLayer->addChild(grey, -10);
        label = MILabelTTF::create("HX", 0.4f, CCRect(0.5f, 0.5f, 0.5f, 0.5f), mainLayer, 1, 1, 1);
        tick();
        // Captured before a copy exists, as the reference for expectCopiesAt; a test must enable
        // its effect after this.
        plain = gl->readRegion(kX, kY, kW, kH);
    }

    // Rows follow one another, kW pixels each, and y grows upwards. There is no bounds check, so
    // callers keep x and y inside the region.
    GLPixel at(const std::vector<GLPixel>& region, int x, int y) const { return region[y * kW + x]; }
    // The three classes leave gaps on purpose: a blended glyph edge, say 190, is neither text nor
    // background nor dark.
    bool isText(const GLPixel& p) const { return p.r >= 250; }
    bool isBackground(const GLPixel& p) const { return p.r == 128; }
    bool isDark(const GLPixel& p) const { return p.r <= 10; }

    // Every fully covered text pixel moved by one of the offsets onto background turns black,
    // and every black pixel is such a moved text pixel.
    void expectCopiesAt(const std::vector<CCPoint>& offsets)
    {
        const std::vector<GLPixel> drawn = gl->readRegion(kX, kY, kW, kH);
        int blackened = 0;
        // The margin of 3 keeps the shifted lookups inside the region, as the offsets reach 2 at
        // most.
        for (int y = 3; y < kH - 3; ++y) {
            for (int x = 3; x < kW - 3; ++x) {
                bool covered = false;
                for (const CCPoint& o : offsets) {
                    // Looks back to where the copy's pixel came from: for the offset (0, -2),
                    // pixel (10, 10) is compared with the text at (10, 12).
                    const GLPixel source = at(plain, x - static_cast<int>(o.x), y - static_cast<int>(o.y));
                    // A partly covered edge pixel may explain a dark one, so it counts here, but
                    // only full text demands black below.
                    covered = covered || !isBackground(source);
                    if (isText(source) && isBackground(at(plain, x, y))) {
                        EXPECT_TRUE(isDark(at(drawn, x, y))) << "at " << x << ", " << y;
                        ++blackened;
                    }
                }
                if (isDark(at(drawn, x, y))) {
                    EXPECT_TRUE(covered) << "stray black at " << x << ", " << y;
                }
            }
        }
        // Without enough blackened pixels the loops could pass having compared nothing.
        EXPECT_GT(blackened, 20);
    }

    MILabelTTF* label = nullptr;
    std::vector<GLPixel> plain;
};

TEST_F(MILabelTTFDrawingTest, TheShadowIsDrawnTwoPointsBelowTheText)
{
    int textPixels = 0;
    for (const GLPixel& p : plain) {
        textPixels += isText(p) ? 1 : 0;
        // No dark pixel exists beforehand, so black found later can only come from the copies.
        EXPECT_FALSE(isDark(p));
    }
    ASSERT_GT(textPixels, 100) << "the text was not drawn";

    label->enableShadow();
    tick();
    expectCopiesAt({CCPoint(0, -2)});
}

TEST_F(MILabelTTFDrawingTest, TheOutlineIsDrawnOnePointAroundTheText)
{
    label->enableOutline();
    tick();
    expectCopiesAt({CCPoint(0, 1), CCPoint(0, -1), CCPoint(-1, 0), CCPoint(1, 0)});
}

}  // namespace
