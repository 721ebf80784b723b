/*
 * Checks the count badge, a circle image with a label on it, by its layout, its text and the
 * pixels it leaves on the stage. The red test image on a black stage makes one pixel enough to
 * tell whether the badge is drawn. One badge is then taken through a series of setNumber() calls
 * to cover the hidden, plain and capped counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "game/framework/ui/WidgetStageTest.h"

class CircleNumSpriteTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        loadImage("bg_red_circle.png", 8, 8, kRed);
    }
};

TEST_F(CircleNumSpriteTest, TheCircleFillsTheRectangleWithTheCountOnIt)
{
    // 48 x 48 around (120, 240).
    CircleNumSprite* badge = CircleNumSprite::create(7, CCRect(0.25f, 0.75f, 0.1f, 0.15f), mainLayer);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(badge->getPositionX(), 120);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 240);
    EXPECT_FLOAT_EQ(badge->getContentSize().width, 48);
    EXPECT_FLOAT_EQ(badge->getContentSize().height, 48);
    CCSprite* circle = spriteOf(badge, "bg_red_circle.png");
    ASSERT_NE(circle, nullptr);
    // The 8 x 8 image is stretched to the badge's full 48 x 48.
    EXPECT_TRUE(circle->boundingBox().equalsToRect(CCRect(0, 0, 48, 48)));
    MILabelTTF* label = onlyChildOf<MILabelTTF>(badge);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "7");

    tick();
    // The badge spans x 96..144. 100 is inside it but left of the centred digit, and 150 is just
    // outside.
    EXPECT_EQ(pixel(100, 240), (GLPixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel(150, 240), (GLPixel{0, 0, 0, 255}));
}

TEST_F(CircleNumSpriteTest, HiddenAtZeroAndBelowAndNFromAHundredUp)
{
    CircleNumSprite* badge = CircleNumSprite::create(1, CCRect(0.25f, 0.75f, 0.1f, 0.15f), mainLayer);
    MILabelTTF* label = onlyChildOf<MILabelTTF>(badge);
    ASSERT_NE(label, nullptr);
    struct Case
    {
        int count;
        bool visible;
        const char* text;
    };
    // A null text means the label is not checked while the badge is hidden. 99 is the last count
    // written out; from 100 on the label reads "N".
    const Case cases[] = {
        {0, false, nullptr}, {-1, false, nullptr}, {-1000, false, nullptr}, {1, true, "1"},
        {99, true, "99"},    {100, true, "N"},     {2147483647, true, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        badge->setNumber(c.count);
        EXPECT_EQ(badge->isVisible(), c.visible);
        if (c.text != nullptr) {
            EXPECT_STREQ(label->getString(), c.text);
        }
    }

    // Only visibility and text change: still one circle and one label.
    EXPECT_EQ(badge->getChildren()->count(), 2u);
    badge->setNumber(0);
    tick();
    // The point that was red with a visible badge now shows the bare stage.
    EXPECT_EQ(pixel(100, 240), (GLPixel{0, 0, 0, 255}));
}
