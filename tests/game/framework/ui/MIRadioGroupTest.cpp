/*
 * Exercises a radio group of three tabs, each made of an on node and an off node at the same
 * place, with at most one of the two visible. A tap on either menu item calls TabSwitcher, which
 * passes the tapped node to the group; the group then shows the on node of the tab it belongs to
 * and the off nodes of the rest. The tests check the visibility flags and the colours drawn on the
 * stage.
 */
#include <gtest/gtest.h>

#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "game/framework/ui/MenuTestSupport.h"

namespace {

using fixtures::Rgba;

// Chooses the tab that was tapped.
class TabSwitcher : public CCObject
{
public:
    explicit TabSwitcher(MIRadioGroup* group) : m_group(group) {}
    void choose(CCObject* sender)
    {
        // The sender may be the on or the off node of a tab; select() finds the tab from either.
        m_group->select(static_cast<CCNode*>(sender));
        ++taps;
    }
    int taps = 0;

private:
    // Not retained here, so the group must stay alive while the tabs can be tapped.
    MIRadioGroup* m_group;
};

// Three tabs across the top of the stage, 120 x 40 points centred at x = 120, 240 and 360,
// y = 280: green while chosen, blue otherwise.
class MIRadioGroupTest : public MenuStageTest
{
protected:
    void SetUp() override
    {
        MenuStageTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the code below would run on an unfinished stage.
        if (HasFatalFailure()) return;
        loadImage("tab_on.png", 30, 10, {0, 255, 0, 255});
        loadImage("tab_off.png", 30, 10, {0, 0, 255, 255});
        group = new MIRadioGroup();
        switcher = new TabSwitcher(group);
        CCArray* items = CCArray::create();
        for (int i = 0; i < 3; ++i) {
            // Centre and size are fractions of the stage: for i = 0 the centre is a quarter
            // across, x = 120.
            const CCRect rect(0.25f * static_cast<float>(i + 1), 0.875f, 0.25f, 0.125f);
            on[i] = MIMenuItemImage::create("tab_on.png", nullptr, rect, mainLayer, switcher,
                                            menu_selector(TabSwitcher::choose));
            off[i] = MIMenuItemImage::create("tab_off.png", nullptr, rect, mainLayer, switcher,
                                             menu_selector(TabSwitcher::choose));
            auto* item = new MIRadioGroupItem(on[i], off[i]);
            group->addItem(item);
            // The group keeps the item from here on, so the creating reference is given up.
            item->release();
            items->addObject(on[i]);
            items->addObject(off[i]);
        }
        MIMenu* menu = MIMenu::createWithArray(0, items);
        menu->setPosition(CCPointZero);
        mainLayer->addChild(menu);
        group->select(on[0]);
        tick();
    }

    void TearDown() override
    {
        // Both may still be null when SetUp stopped early.
        if (switcher != nullptr) switcher->release();
        if (group != nullptr) group->release();
        MenuStageTest::TearDown();
    }

    // Which tabs show their chosen colour on the stage.
    std::vector<bool> chosenOnStage()
    {
        // Draws a frame first, so that the pixels reflect the latest choice.
        tick();
        std::vector<bool> chosen;
        for (int i = 0; i < 3; ++i) {
            const GLPixel pixel = gl->readPixel(120 * (i + 1), 280);
            // Any other colour, such as the black of a tab with both nodes hidden, fails here
            // instead of passing as not chosen.
            EXPECT_TRUE(pixel == (GLPixel{0, 255, 0, 255}) || pixel == (GLPixel{0, 0, 255, 255}))
                << "tab " << i << " " << testing::PrintToString(pixel);
            chosen.push_back(pixel.g == 255);
        }
        return chosen;
    }

    MIRadioGroup* group = nullptr;
    TabSwitcher* switcher = nullptr;
    MIMenuItemImage* on[3] = {};
    MIMenuItemImage* off[3] = {};
};

TEST_F(MIRadioGroupTest, TappingATabChoosesItAndReleasesTheOthers)
{
    EXPECT_EQ(chosenOnStage(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group->getItems()->count(), 3u);

    tapAt(centreOf(off[1]));
    EXPECT_EQ(switcher->taps, 1);
    EXPECT_TRUE(on[1]->isVisible());
    EXPECT_FALSE(off[1]->isVisible());
    EXPECT_FALSE(on[0]->isVisible());
    EXPECT_TRUE(off[0]->isVisible());
    EXPECT_TRUE(off[2]->isVisible());
    EXPECT_EQ(chosenOnStage(), (std::vector<bool>{false, true, false}));

    tapAt(centreOf(off[2]));
    EXPECT_EQ(chosenOnStage(), (std::vector<bool>{false, false, true}));

    // Tapping the chosen tab again keeps it chosen.
    tapAt(centreOf(on[2]));
    // The repeated tap counts too: the visible on node is a menu item with the same callback.
    EXPECT_EQ(switcher->taps, 3);
    EXPECT_EQ(chosenOnStage(), (std::vector<bool>{false, false, true}));

    tapAt(centreOf(off[0]));
    EXPECT_EQ(chosenOnStage(), (std::vector<bool>{true, false, false}));
}

TEST_F(MIRadioGroupTest, HidingAllLeavesNothingToTap)
{
    group->hideAll();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(on[i]->isVisible());
        EXPECT_FALSE(off[i]->isVisible());
        // The on node shares this spot, so one tap tries both hidden nodes of the tab.
        tapAt(centreOf(off[i]));
    }
    EXPECT_EQ(switcher->taps, 0);
    tick();
    EXPECT_EQ(gl->readPixel(240, 280), (GLPixel{0, 0, 0, 255}));

    // A sender of no tab: every tab shows its off node.
    auto* stranger = new CCNode();
    // Also undoes hideAll(), since the off nodes become visible again.
    group->select(stranger);
    stranger->release();
    EXPECT_EQ(chosenOnStage(), (std::vector<bool>{false, false, false}));
}

TEST_F(MIRadioGroupTest, ATabWithoutAnOffNodeOnlyShowsOrHidesItsOnNode)
{
    auto* loneOn = new CCNode();
    auto* lone = new MIRadioGroupItem(loneOn, nullptr);
    // The item holds its own reference, so the pointer stays usable in the checks below.
    loneOn->release();
    group->addItem(lone);
    lone->release();
    group->select(off[1]);
    EXPECT_FALSE(loneOn->isVisible());
    group->select(loneOn);
    EXPECT_TRUE(loneOn->isVisible());
    // Choosing the extra item releases the three tabs, which show their off colour.
    EXPECT_EQ(chosenOnStage(), (std::vector<bool>{false, false, false}));
    group->hideAll();
    EXPECT_FALSE(loneOn->isVisible());
}

}  // namespace
