/*
 * Opens four hero popups in turn and checks how their tabs look and lie: text colour, shadow, z
 * order and the right edge against the window. Each row of a table holds one function that opens a
 * popup and one that fetches its radio group, so a single loop can handle four unrelated popup
 * classes. After the loop the inventory and the forge are opened afresh to measure their lists
 * against the window's width.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "game/screens/hero/HeroScreenTestSupport.h"
#include "screens/common/ScreenNames.h"
#include "screens/hero/GearCraftTableView.h"
#include "screens/hero/GearForgePopupLayer.h"
#include "screens/hero/GearPopupLayer.h"
#include "screens/hero/InventoryPopupLayer.h"
#include "screens/hero/InventoryTableView.h"
#include "screens/hero/PlayerPopupLayer.h"

namespace {

using HeroScreenTabsTest = HeroScreenTest;

bool sameColour(const ccColor3B& a, const ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Each hero screen's tabs as its layout gives them: white shadowed text on the tabs to touch, the
// selected tab's text gold or white, the tabs to touch behind the panel only where the layout puts
// them there, and every tab inside the game's own window, where the panels keep their full width.
TEST_F(HeroScreenTabsTest, TabsReadAndLieAsEachScreenLaysThemOut)
{
    constexpr ccColor3B kWhite{255, 255, 255};
    constexpr ccColor3B kGold{255, 204, 17};
    // The selected colour is expected on the chosen tab's text. offZ is the z order expected of a
    // tab's node while it is not chosen: -1 draws it behind siblings at 0, which is where the
    // chosen tab's node must lie.
    struct Case {
        const char* name;
        std::function<MIPopupLayer*()> open;
        std::function<MIRadioGroup*(MIPopupLayer*)> tabs;
        ccColor3B selected;
        int offZ;
        size_t count;
    };
    const Case cases[] = {
        {"inventory", [this]() -> MIPopupLayer* { return open<InventoryPopupLayer>(ScreenNames::kInventoryPopupLayer); },
         [](MIPopupLayer* p) { return static_cast<InventoryPopupLayer*>(p)->getTabs(); }, kGold, -1, 7},
        {"forge", [this]() -> MIPopupLayer* { return open<GearForgePopupLayer>(ScreenNames::kGearForgePopupLayer); },
         [](MIPopupLayer* p) { return static_cast<GearForgePopupLayer*>(p)->getTabs(); }, kWhite, 0, 7},
        {"gear list",
         [this]() -> MIPopupLayer* {
             // The filters are passed in by the caller, so the tab count follows from them: the
             // seven types here give the seven tabs the row expects.
             CCArray* filters = CCArray::create();
             for (int type : {6, 0, 1, 2, 3, 4, 5}) filters->addObject(CCInteger::create(type));
             return open<GearPopupLayer>(ScreenNames::kGearPopupLayer, 0, filters);
         },
         [](MIPopupLayer* p) { return static_cast<GearPopupLayer*>(p)->getTabs(); }, kWhite, 0, 7},
        {"player", [this]() -> MIPopupLayer* { return open<PlayerPopupLayer>(ScreenNames::kPlayerPopupLayer); },
         [](MIPopupLayer* p) { return static_cast<PlayerPopupLayer*>(p)->getTabs(); }, kGold, 0, 2},
    };
    // The widths below are meant for an unscaled popup. A fixture window of another shape fails
    // here first, and not later as a puzzling list width.
    EXPECT_FLOAT_EQ(BrennmarPopupLayer::getAspectScale(), 1.0f);
    const float windowWidth = screen->getContentSize().width;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MIPopupLayer* popup = c.open();
        ASSERT_NE(popup, nullptr);
        MIRadioGroup* group = c.tabs(popup);
        ASSERT_NE(group, nullptr);
        CCArray* items = group->getItems();
        ASSERT_EQ(items->count(), c.count);
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<MIRadioGroupItem*>(items->objectAtIndex(i));
            auto* on = dynamic_cast<ButtonLabelTTF*>(item->getOnNode());
            auto* off = dynamic_cast<ButtonLabelTTF*>(item->getOffNode());
            // This check is fatal because the lines below dereference both nodes and their labels.
            ASSERT_TRUE(on != nullptr && off != nullptr && on->getLabel() != nullptr && off->getLabel() != nullptr);
            EXPECT_TRUE(sameColour(off->getLabel()->getColor(), kWhite)) << i;
            EXPECT_TRUE(sameColour(on->getLabel()->getColor(), c.selected)) << i;
            EXPECT_NE(off->getLabel()->getShadowLabel(), nullptr) << i;
            EXPECT_NE(on->getLabel()->getShadowLabel(), nullptr) << i;
            EXPECT_EQ(off->getZOrder(), c.offZ) << i;
            EXPECT_EQ(on->getZOrder(), 0) << i;
            // The popup's own x is added to the tab's right edge before it is compared with the
            // window's width, with half a point left for rounding.
            const CCRect box = off->boundingBox();
            EXPECT_LE(popup->getPositionX() + box.getMaxX(), windowWidth + 0.5f) << i;
        }
        // Each popup has to be gone before the next one opens. The inventory and the forge are
        // opened a second time below, and a leftover could be taken for the new one.
        closePopup(static_cast<BrennmarPopupLayer*>(popup));
    }

    // The inventory's and the forge's panels keep their full width in the game's window: their
    // lists are 0.45 of it wide.
    InventoryPopupLayer* inventory = open<InventoryPopupLayer>(ScreenNames::kInventoryPopupLayer);
    ASSERT_NE(inventory, nullptr);
    EXPECT_NEAR(inventory->getTable()->getViewSize().width, 0.45f * windowWidth, 0.5f);
    closePopup(inventory);
    GearForgePopupLayer* forge = open<GearForgePopupLayer>(ScreenNames::kGearForgePopupLayer);
    ASSERT_NE(forge, nullptr);
    EXPECT_NEAR(forge->getTable()->getViewSize().width, 0.45f * windowWidth, 0.5f);
}

}  // namespace
