/*
 * Builds ButtonLabelTTF widgets on the stage's main layer and checks them from two sides: the
 * label, menu and menu item they hand back, and the taps, click sounds and pixels they produce.
 * The fixture paints plain coloured images in place of the real art, so a pixel's colour tells
 * whether button or text was drawn there. Each test creates its buttons through the same create()
 * call, changes them with setText() or setTextColor() where needed, and runs a frame with tick()
 * before tapping or reading pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "game/framework/ui/MenuTestSupport.h"

namespace {

using fixtures::Rgba;

class ButtonLabelTTFTest : public MenuStageTest
{
protected:
    void SetUp() override
    {
        MenuStageTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // images would be loaded onto a half-built stage.
        if (HasFatalFailure()) return;
        for (const char* name : {"bg_button_0.png", "bg_button_5.png", "bg_button_6.png", "bg_button_2.png",
                                 "bg_tab_brown.png", "bg_tab_gray.png"}) {
            loadImage(name, 30, 10, {0, 0, 160, 255});
        }
        loadImage("bg_button_down.png", 30, 10, {0, 160, 0, 255});
    }
};

bool sameColour(const ccColor3B& a, const ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(ButtonLabelTTFTest, TheNormalImageChoosesTheLabelsColourSizeAndClickSound)
{
    struct Case
    {
        const char* image;
        ccColor3B colour;
        const char* sound;
        // Share of the button's height used as font size: on the 40-point button 0.45 gives 18 and
        // 0.40 gives 16.
        float fontFraction;
    };
    const ccColor3B white{255, 255, 255};
    const ccColor3B gold{255, 204, 17};
    const Case cases[] = {
        {"bg_button_0.png", white, "common_button_click.mp3", 0.45f},
        {"bg_button_2.png", gold, "common_button_click.mp3", 0.45f},
        {"bg_button_5.png", gold, "common_tab.mp3", 0.45f},
        {"bg_button_6.png", gold, "common_tab.mp3", 0.45f},
        {"bg_tab_brown.png", gold, "common_button_click.mp3", 0.40f},
        {"bg_tab_gray.png", gold, "common_button_click.mp3", 0.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        // The listener and facade outlive a single case. Without clearing them, the checks for
        // exactly one tap and one sound would also count the earlier buttons.
        listener.taps.clear();
        facade->effects.clear();
        // 120 x 40 points centred at (240, 80).
        ButtonLabelTTF* button =
            ButtonLabelTTF::create(c.image, "bg_button_down.png", "OK", CCRect(0.5f, 0.25f, 0.25f, 0.125f),
                                   -3, mainLayer, &listener, menu_selector(MenuListener::tapped));
        // The rectangle holds the centre and size as fractions of the 480 x 320 stage: 0.25 * 480
        // = 120 wide, 0.125 * 320 = 40 high.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getParent(), mainLayer);
        EXPECT_TRUE(button->getContentSize().equals(CCSize(120, 40)));
        EXPECT_TRUE(button->getPosition().equals(CCPoint(240, 80)));
        EXPECT_EQ(button->getTouchPriority(), -3);

        MILabelTTF* label = button->getLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParent(), button);
        EXPECT_STREQ(label->getString(), "OK");
        EXPECT_TRUE(sameColour(label->getColor(), c.colour));
        EXPECT_FLOAT_EQ(label->getFontSize(), c.fontFraction * 40);

        MIMenu* menu = button->getMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getParent(), button);
        EXPECT_EQ(menu->getTouchPriority(), -3);
        ASSERT_NE(menu->getClickSound(), nullptr);
        EXPECT_STREQ(menu->getClickSound()->getCString(), c.sound);
        MIMenuItemImage* item = button->getMenuItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getParent(), menu);
        EXPECT_FLOAT_EQ(item->boundingBox().size.width, 120);

        tick();
        tapAt(centreOf(button));
        ASSERT_EQ(listener.taps.size(), 1u);
        // The callback's sender is the inner menu item, not the ButtonLabelTTF around it.
        EXPECT_EQ(listener.taps[0], item);
        EXPECT_EQ(facade->effects, std::vector<std::string>{c.sound});
        // The next case puts its button at the same place with the same priority, so a button left
        // behind would compete for its tap.
        button->removeFromParentAndCleanup(true);
    }
}

TEST_F(ButtonLabelTTFTest, DrawsTheLabelOverTheButtonAndFollowsTextAndColourChanges)
{
    ButtonLabelTTF* button =
        ButtonLabelTTF::create("bg_button_0.png", "bg_button_down.png", "", CCRect(0.5f, 0.5f, 0.5f, 0.25f),
                               0, mainLayer, &listener, menu_selector(MenuListener::tapped));
    tick();
    // Nothing but the button's own colour where the label would be.
    EXPECT_EQ(gl->readPixel(240, 160), (GLPixel{0, 0, 160, 255}));

    button->setText("WWWW");
    EXPECT_STREQ(button->getLabel()->getString(), "WWWW");
    tick();
    // Some white text pixels now show inside the button.
    auto countNear = [&](const GLPixel& colour) {
        int count = 0;
        // The region, x 180..300 and y 130..190, lies well inside the 240 x 80 button centred at
        // (240, 160), so only button and text colours are counted. The tolerance of 40 admits
        // slightly blended glyph edges.
        for (const GLPixel& pixel : gl->readRegion(180, 130, 120, 60))
            count += pixel.near(colour, 40) ? 1 : 0;
        return count;
    };
    EXPECT_GT(countNear(GLPixel{255, 255, 255, 255}), 20);

    button->setTextColor(ccColor3B{255, 0, 0});
    tick();
    // Red text has no green or blue, so one leftover white pixel would mean the old colour is
    // still drawn.
    EXPECT_EQ(countNear(GLPixel{255, 255, 255, 255}), 0);
    EXPECT_GT(countNear(GLPixel{255, 0, 0, 255}), 20);
}

TEST_F(ButtonLabelTTFTest, ALongTextKeepsTheButtonsFontAndWrapsInsideItsBox)
{
    // 120 x 40 points: at the button's font the words take two lines.
    ButtonLabelTTF* button =
        ButtonLabelTTF::create("bg_button_2.png", "bg_button_down.png", "Ask for Help Now", CCRect(0.5f, 0.25f, 0.25f, 0.125f),
                               0, mainLayer, &listener, menu_selector(MenuListener::tapped));
    ASSERT_NE(button, nullptr);
    const float full = 0.45f * 40;
    // Long, short, then long again: a font size shrunk to fit one text and kept for the next would
    // show up here.
    for (const char* text : {"Ask for Help Now", "OK", "Ask for Help Again"}) {
        SCOPED_TRACE(text);
        button->setText(text);
        MILabelTTF* label = button->getLabel();
        EXPECT_FLOAT_EQ(label->getFontSize(), full);
        EXPECT_FLOAT_EQ(label->getDimensions().width, 120);
        EXPECT_FLOAT_EQ(label->getDimensions().height, 40);
    }
    // Two free-standing labels measure the same text in the button's font, first without a width
    // limit and then wrapped at 120 points with the height left open.
    const float oneLine = CCLabelTTF::create("Ask for Help Again", button->getLabel()->getFontName(), full)
                              ->getContentSize().height;
    const float wrapped = CCLabelTTF::create("Ask for Help Again", button->getLabel()->getFontName(), full,
                                             CCSize(120, 0), 1, 0)
                              ->getContentSize().height;
    // Half a line of margin separates a wrapped text from a single line without depending on the
    // font's exact line spacing.
    EXPECT_GT(wrapped, 1.5f * oneLine);
}

}  // namespace
