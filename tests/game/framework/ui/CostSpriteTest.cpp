/*
 * Tests the row of icon, amount text and plus button that shows what a player holds against what
 * something costs. Amounts, icon name and purchase action come from a source of three callbacks,
 * which the fixture backs with a map and a list. Tests therefore set owned before make(), or
 * change it later and let the layer's per-second update bring the widget up to date. Tapping the
 * plus button ends in the purchases list.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "game/framework/ui/WidgetStageTest.h"

// The widget covers x 120..360 and y 144..176 of the stage.
class CostSpriteTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        loadImage("tag_gold.png", 20, 20, kWhite);
        loadImage("tag_plus.png", 20, 20, kGreen);
        loadImage("res_wood.png", 20, 20, kBlue);
        // An id missing from owned reads as 0, since operator[] inserts it. Two callbacks capture
        // the fixture, so TearDown() has to clear the source before the fixture goes.
        CostSprite::setSource({[this](int32_t id) { return owned[id]; },
                               [](int32_t) { return std::string("res_wood.png"); },
                               [this](int32_t id) { purchases.push_back(id); }});
    }
    void TearDown() override
    {
        CostSprite::setSource({});
        WidgetStageTest::TearDown();
    }

    CostSprite* make(int32_t id, int64_t required, int alignment, int plusMode)
    {
        return CostSprite::create(id, required, alignment, plusMode, CCRect(0.5f, 0.5f, 0.5f, 0.1f), -2, mainLayer);
    }
    static std::string text(CostSprite* sprite) { return sprite->getLabel()->getString(); }
    // Red is expected when the amount held is below the requirement.
    static bool isRed(CostSprite* sprite)
    {
        const ccColor3B c = sprite->getLabel()->getColor();
        return c.r == 255 && c.g == 0 && c.b == 0;
    }
    static bool isNormal(CostSprite* sprite)
    {
        const ccColor3B c = sprite->getLabel()->getColor();
        return c.r == 95 && c.g == 78 && c.b == 60;
    }

    std::map<int32_t, int64_t> owned;
    std::vector<int32_t> purchases;
};

TEST_F(CostSpriteTest, ARequirementTurnsFromRedToNormalAsTheAmountArrives)
{
    owned[800001] = 3200;
    CostSprite* cost = make(800001, 5000, 0, 1);
    EXPECT_EQ(text(cost), "3.2K/5.0K");
    EXPECT_TRUE(isRed(cost));
    EXPECT_TRUE(cost->getPlusItem()->isVisible());
    // Changing the map alone does not touch the label: the widget asks its source again on the
    // per-second update.
    owned[800001] = 5000;
    // The next second's broadcast reaches the widget inside the screen.
    mainLayer->updateBySecond();
    EXPECT_EQ(text(cost), "5.0K/5.0K");
    EXPECT_TRUE(isNormal(cost));
    EXPECT_FALSE(cost->getPlusItem()->isVisible());
    cost->setTextColor(ccColor3B{1, 2, 3});
    EXPECT_EQ(cost->getLabel()->getColor().b, 3);
}

TEST_F(CostSpriteTest, TextColourAndPlusButtonByAmountAndMode)
{
    struct Case
    {
        int32_t id;
        int64_t have, required;
        int plusMode;
        const char* text;
        bool red, plus;
    };
    // A requirement of 0 or -1 leaves only the amount, without a slash. In these rows mode 0 hides
    // the plus button and mode 2 shows it, while mode 1 shows it when the amount falls short (2 of
    // 3) and also for the requirement of 0. Shortening differs by id: 1234567 becomes "1.2M" for
    // 800002, but 12000 is written out for 800000.
    const Case cases[] = {
        {3, 5, 3, 1, "5/3", false, false},           {3, 2, 3, 1, "2/3", true, true},
        {3, 2, 3, 0, "2/3", true, false},             {3, 5, 3, 2, "5/3", false, true},
        {800002, 1234567, 0, 1, "1.2M", false, true}, {800002, 1234567, 0, 2, "1.2M", false, true},
        {800002, 1234567, 0, 0, "1.2M", false, false}, {800000, 12000, 15000, 1, "12000/15000", true, true},
        {800003, 5, -1, 1, "5", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.have << "/" << c.required << " mode " << c.plusMode);
        owned[c.id] = c.have;
        CostSprite* cost = make(c.id, c.required, 0, c.plusMode);
        EXPECT_EQ(text(cost), c.text);
        EXPECT_EQ(isRed(cost), c.red);
        EXPECT_EQ(cost->getPlusItem()->isVisible(), c.plus);
        cost->removeFromParentAndCleanup(true);
    }
}

TEST_F(CostSpriteTest, TheRowIsAlignedAndThePlusButtonOpensThePurchase)
{
    owned[800001] = 100;
    for (int alignment : {0, 1, 2}) {
        SCOPED_TRACE(alignment);
        CostSprite* cost = make(800001, 5000, alignment, 1);
        const float i = cost->getIcon()->boundingBox().size.width;
        // The widget is 0.1 * 320 = 32 points high, and 41.6 is 1.3 times that.
        EXPECT_NEAR(i, 41.6f, 0.01f);
        const float t = cost->getLabel()->getContentSize().width;
        const float b = cost->getPlusItem()->boundingBox().size.width;
        // The row is icon, text, a gap of 2% of the widget's width (4.8 points) and the plus
        // button. The text follows the icon directly, so the gap lies before the button.
        const float total = i + t + 0.02f * 240 + b;
        const float left = cost->getIcon()->boundingBox().getMinX();
        // Alignment 0 starts at the left edge, 1 centres the row about 120, the middle of the
        // 240-point widget, and 2 ends it at the right edge.
        EXPECT_NEAR(left, alignment == 0 ? 0 : alignment == 1 ? 120 - total / 2 : 240 - total, 0.01f);
        EXPECT_NEAR(cost->getLabel()->getPositionX(), left + i + t / 2, 0.01f);
        EXPECT_NEAR(cost->getPlusItem()->boundingBox().getMaxX(), left + total, 0.01f);
        cost->removeFromParentAndCleanup(true);
    }
    // Centred with the button hidden: placed as if it were there.
    owned[800001] = 9000;
    CostSprite* enough = make(800001, 5000, 1, 1);
    // The hidden button's width and gap still count, so the row does not shift when the button
    // appears or disappears.
    const float total = enough->getIcon()->boundingBox().size.width + enough->getLabel()->getContentSize().width +
                        0.02f * 240 + enough->getPlusItem()->boundingBox().size.width;
    EXPECT_NEAR(enough->getIcon()->boundingBox().getMinX(), 120 - total / 2, 0.01f);
    enough->removeFromParentAndCleanup(true);

    owned[800001] = 100;
    CostSprite* cost = make(800001, 5000, 0, 1);
    tick();
    // The button's position is relative to the widget, so it is first converted to stage
    // coordinates. These count y from the bottom while the tap counts from the top, hence the
    // subtraction from kHeight.
    const CCPoint plus = cost->convertToWorldSpace(cost->getPlusItem()->getPosition());
    tap(plus.x, kHeight - plus.y);
    EXPECT_EQ(purchases, (std::vector<int32_t>{800001}));
    // The icon is drawn at the left.
    EXPECT_EQ(pixel(140, 160), (GLPixel{0, 0, 255, 255}));
}
