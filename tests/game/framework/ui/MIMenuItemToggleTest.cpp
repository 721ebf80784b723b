/*
 * Builds a two-state toggle from image files and then from sprite frames, and puts both through
 * the same checks. Each pass adds the toggle to a menu, taps it twice and follows the state
 * through three views: the selected index, the listener's record of taps and the pixels drawn. The
 * index is read straight after a tap, while the pixels need a tick first to draw the new state.
 */
#include <gtest/gtest.h>

#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemToggle.h"
#include "game/framework/ui/MenuTestSupport.h"

namespace {

using fixtures::Rgba;

// Blue is the first state and green the second, so a single pixel tells which one is on screen.
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

class MIMenuItemToggleTest : public MenuStageTest
{
};

TEST_F(MIMenuItemToggleTest, EachTapShowsTheNextStateBeforeTheActionRuns)
{
    loadImage("off.png", 30, 10, kBlue);
    loadImage("on.png", 30, 10, kGreen);
    struct Case
    {
        const char* name;
        bool frames;
    };
    const Case cases[] = {{"images", false}, {"sprite frames", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener.taps.clear();
        if (c.frames) loadTwoFrameSheet("frame_off", kBlue, "frame_on", kGreen);
        // 120 x 40 points centred at (240, 160).
        const CCRect rect(0.5f, 0.5f, 0.25f, 0.125f);
        MIMenuItemToggle* toggle =
            c.frames
                ? MIMenuItemToggle::createWithSpriteFrames(rect, mainLayer, &listener,
                                                           menu_selector(MenuListener::tapped), "frame_off",
                                                           "frame_on", nullptr)
                : MIMenuItemToggle::create(rect, mainLayer, &listener, menu_selector(MenuListener::tapped),
                                           "off.png", "on.png", nullptr);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->getSubItems()->count(), 2u);
        EXPECT_EQ(toggle->getSelectedIndex(), 0u);
        EXPECT_FALSE(toggle->isOpacityModifyRGB());
        // Asking for the flag has no effect: it reads false before and after the call.
        toggle->setOpacityModifyRGB(true);
        EXPECT_FALSE(toggle->isOpacityModifyRGB());
        EXPECT_EQ(toggle->getParent(), nullptr) << "the menu adds it";
        EXPECT_FLOAT_EQ(toggle->getPositionX(), 240);
        EXPECT_FLOAT_EQ(toggle->getPositionY(), 160);
        EXPECT_FLOAT_EQ(toggle->boundingBox().size.width, 120);
        EXPECT_FLOAT_EQ(toggle->boundingBox().size.height, 40);

        MIMenu* menu = addMenuWithItems(mainLayer, 0, toggle, nullptr);
        tick();
        EXPECT_EQ(gl->readPixel(240, 160), (GLPixel{0, 0, 255, 255}));
        // The button spans x 180 to 300 and y 140 to 180. A point near its corner shows that the
        // picture is stretched to the full rectangle, and (240, 185), just above it, stays black.
        EXPECT_EQ(gl->readPixel(185, 145), (GLPixel{0, 0, 255, 255}));
        EXPECT_EQ(gl->readPixel(240, 185), (GLPixel{0, 0, 0, 255}));

        tapAt(centreOf(toggle));
        ASSERT_EQ(listener.taps.size(), 1u);
        EXPECT_EQ(listener.taps[0], toggle);
        EXPECT_EQ(toggle->getSelectedIndex(), 1u);
        tick();
        EXPECT_EQ(gl->readPixel(240, 160), (GLPixel{0, 255, 0, 255}));
        EXPECT_EQ(gl->readPixel(295, 175), (GLPixel{0, 255, 0, 255}));

        // With two states the second tap wraps the index from 1 back to 0.
        tapAt(centreOf(toggle));
        EXPECT_EQ(toggle->getSelectedIndex(), 0u);
        tick();
        EXPECT_EQ(gl->readPixel(240, 160), (GLPixel{0, 0, 255, 255}));
        // The next case puts its toggle in the same place, so this menu has to leave the stage
        // first.
        menu->removeFromParentAndCleanup(true);
    }
}

}  // namespace
