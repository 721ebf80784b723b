/*
 * Checks the stronghold popup: its table with one row per property, and the detail list that
 * belongs to a property. The fixture puts known building levels and property values into the
 * shared player, and the tests build many of the expected strings from that same player. Cells are
 * found by property id and their labels by tag, so a test does not depend on where a row stands.
 * The detail list is opened either through a row's button or directly by id, and both popups end
 * up as children of one screen, where the tests look them up. Screens need to settle after opening
 * or closing before they are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/city/war/MyCityStrongholdDetailContainer.h"
#include "screens/city/war/MyCityStrongholdDetailPopupLayer.h"
#include "screens/city/war/MyCityStrongholdPopupLayer.h"
#include "screens/city/war/StrongholdTableView.h"
#include "support/ScreenSnapshot.h"

namespace {

// Copies the text into a std::string, so comparisons are by content and the result does not depend
// on the lifetime of the CCString that formatAmount returns.
std::string amount(int64_t value)
{
    return formatAmount(value)->getCString();
}

class MyCityStrongholdPopupLayerTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        // Building 0 is the one the popup reports as its own, and level 1 here is the "Lv1"
        // expected in its title.
        for (int32_t id : {0, 1, 3, 4, 8}) setBuildingLevel(id, 1);
        Player* player = Player::sharedPlayer();
        // Each update is a property id as i32 followed by its value as i64. The 2500 of 800001 and
        // the 2400 of 800002 come back later as the held amounts in the food and silver rows.
        for (const Wire& update : {Wire().i32(800001).i64(2500), Wire().i32(800002).i64(2400),
                                   Wire().i32(800003).i64(999), Wire().i32(800004).i64(30)}) {
            // The caller owns the buffer that buffer() returns, so it is released once the player
            // has read it.
            MISocketBuffer* buffer = update.buffer();
            player->readPropertyUpdate(buffer);
            buffer->release();
        }
    }

    // Shows the popup by name and finds it again by its tag. The expectation on showPopup does not
    // stop the test, and the result can be null, so callers assert on it before use. The log is
    // cleared last, which drops what the opening itself wrote.
    MyCityStrongholdPopupLayer* open()
    {
        EXPECT_TRUE(ScreenSeams::showPopup("MyCityStrongholdPopupLayer"));
        settle();
        log.clear();
        return dynamic_cast<MyCityStrongholdPopupLayer*>(screen->getChildByTag(MyCityStrongholdPopupLayer::kTag));
    }

    // The cell showing the row of the property.
    static CCTableViewCell* rowOf(StrongholdTableView* table, int32_t propertyId)
    {
        // Row i of the data array is taken to be cell i of the table, so the index found by
        // property id serves for both.
        CCArray* rows = table->getData();
        for (unsigned i = 0; i < rows->count(); ++i) {
            if (static_cast<CCInteger*>(rows->objectAtIndex(i))->getValue() != propertyId) continue;
            return table->cellAtIndex(i);
        }
        // A property without a row gives null, which callers have to rule out before reading
        // labels.
        return nullptr;
    }

    static std::string labelOf(CCTableViewCell* cell, int tag)
    {
        auto* label = dynamic_cast<MILabelTTF*>(cell->getChildByTag(tag));
        return label != nullptr ? label->getString() : "<none>";
    }

    // Goes past the table and hands the id straight to the popup, so a list can also be opened for
    // an id that has no row, such as 800005.
    MyCityStrongholdDetailPopupLayer* openDetail(int32_t propertyId)
    {
        screen->showPopup(MyCityStrongholdDetailPopupLayer::create(propertyId));
        settle();
        return topDetail();
    }

    // Runs through the children to the end without stopping at the first match, so with several
    // detail popups on the screen the last one in child order is returned. Without one the result
    // is null.
    MyCityStrongholdDetailPopupLayer* topDetail()
    {
        MyCityStrongholdDetailPopupLayer* found = nullptr;
        CCArray* children = screen->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) {
            if (auto* popup = dynamic_cast<MyCityStrongholdDetailPopupLayer*>(children->objectAtIndex(i)))
                found = popup;
        }
        return found;
    }
};

TEST_F(MyCityStrongholdPopupLayerTest, TheTableHasFiveRowsTroopsFirstWithTheirFigures)
{
    MyCityStrongholdPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBuildingId(), 0);
    EXPECT_EQ(popup->getTitleLabel()->getString(), text("building_stronghold") + " Lv1");
    StrongholdTableView* table = popup->getTable();
    ASSERT_NE(table, nullptr);
    std::vector<int32_t> rows;
    for (unsigned i = 0; i < table->getData()->count(); ++i)
        rows.push_back(static_cast<CCInteger*>(table->getData()->objectAtIndex(i))->getValue());
    // The order is part of the check: 800011 has the highest id and still comes first, so the rows
    // are not simply sorted by id.
    EXPECT_EQ(rows, (std::vector<int32_t>{800011, 800001, 800002, 800003, 800004}));

    Player* player = Player::sharedPlayer();
    CCTableViewCell* troops = rowOf(table, 800011);
    CCTableViewCell* food = rowOf(table, 800001);
    CCTableViewCell* silver = rowOf(table, 800002);
    ASSERT_NE(troops, nullptr);
    ASSERT_NE(food, nullptr);
    ASSERT_NE(silver, nullptr);
    // Each row shows its own picture, which no item names: the popup loads them itself.
    for (const auto& [row, icon] : {std::pair{troops, "bg_item_3100.png"}, std::pair{food, "bg_item_3300.png"},
                                    std::pair{silver, "bg_item_3500.png"}}) {
        auto* sprite = dynamic_cast<CCSprite*>(row->getChildByTag(StrongholdTableView::kIconTag));
        ASSERT_NE(sprite, nullptr) << icon;
        // textureForKey looks in the cache without loading anything, so null means that the
        // picture was never loaded. The pointer comparison below then proves that the sprite shows
        // this very texture.
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(icon);
        EXPECT_NE(texture, nullptr) << icon;
        EXPECT_EQ(sprite->getTexture(), texture) << icon;
    }
    EXPECT_EQ(labelOf(troops, StrongholdTableView::kIncomeLabelTag),
              text("total_troop") + ":" + amount(player->getTotalTroopCount()) + " " + text("troop_size") + ":" +
                  amount(player->getTroopSize()));
    EXPECT_EQ(labelOf(troops, StrongholdTableView::kHoldingLabelTag),
              text("troop_load") + ":" + amount(player->getTroopLoad()));
    // Food shows its upkeep with a minus; the other resources only their income.
    EXPECT_EQ(labelOf(food, StrongholdTableView::kIncomeLabelTag),
              text("total_income") + ":" + amount(player->getFoodProductionPerHour(1)) + "/h " + text("upkeep") +
                  ":-" + amount(player->getFoodUpkeep(1)) + "/h");
    EXPECT_EQ(labelOf(food, StrongholdTableView::kHoldingLabelTag),
              text("own") + ":" + amount(2500) + "/" + amount(player->getFoodCapacity()));
    EXPECT_EQ(labelOf(silver, StrongholdTableView::kIncomeLabelTag),
              text("total_income") + ":" + amount(player->getSilverProductionPerHour(1)) + "/h");
    EXPECT_EQ(labelOf(silver, StrongholdTableView::kHoldingLabelTag),
              text("own") + ":" + amount(2400) + "/" + amount(player->getSilverCapacity()));
    // The longest titles read at the size of the shortest one, on their plate.
    auto* shortest = dynamic_cast<MILabelTTF*>(silver->getChildByTag(StrongholdTableView::kIncomeLabelTag));
    // The silver title has a single figure while the troop and food titles have two, so it serves
    // as the reference size for both.
    ASSERT_NE(shortest, nullptr);
    for (CCTableViewCell* row : {troops, food}) {
        auto* title = dynamic_cast<MILabelTTF*>(row->getChildByTag(StrongholdTableView::kIncomeLabelTag));
        ASSERT_NE(title, nullptr);
        EXPECT_FLOAT_EQ(title->getFontSize(), shortest->getFontSize()) << title->getString();
    }
    // Idle: the upgrade is offered.
    EXPECT_TRUE(popup->getUpgradeButton()->isVisible());
    EXPECT_FALSE(popup->getCancelButton()->isVisible());
    writeScreenSnapshot("city-stronghold-popup");
}

// Follows the path from a row's button to the detail list of the same property, here food.
TEST_F(MyCityStrongholdPopupLayerTest, TheDetailButtonOpensTheListOfItsRow)
{
    MyCityStrongholdPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    CCTableViewCell* food = rowOf(popup->getTable(), 800001);
    ASSERT_NE(food, nullptr);
    auto* detail = dynamic_cast<ButtonLabelTTF*>(food->getChildByTag(StrongholdTableView::kDetailButtonTag));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getLabel()->getString(), text("detail"));
    // The handler is called directly instead of through a touch. The menu item is its one
    // argument, so the table has to work out the row from the sender.
    popup->getTable()->onDetailClicked(detail->getMenuItem());
    settle();
    MyCityStrongholdDetailPopupLayer* list = topDetail();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getPropertyId(), 800001);
    EXPECT_STREQ(list->getHelpFileName(), "food.hlp");
    // The stronghold stays below.
    EXPECT_EQ(screen->getChildByTag(MyCityStrongholdPopupLayer::kTag), popup);
}

// The list area is 0.72 of the popup's height and is the lower limit of the container's height.
// The 26 cells of 800011 make 13 lines, so two cells share a line. At a tenth of the area each
// that is 1.3 areas, and the container grows. The 11 cells of 800001 need 6 lines, or 0.6, and the
// height stays at one area.
TEST_F(MyCityStrongholdPopupLayerTest, DetailListsGrowOnlyWhenTheirLinesDoNotFit)
{
    struct Case
    {
        int32_t property;
        size_t cells;
        bool grows;
        const char* title;
        const char* help;
    };
    // The last case is a property without a list: the popup is still created, with no labels, no
    // title and an empty help name.
    for (const Case& c : std::vector<Case>{{800001, 11, false, "food", "food.hlp"},
                                           {800002, 9, false, "silver", "silver.hlp"},
                                           {800003, 9, false, "ore", "ore.hlp"},
                                           {800004, 10, false, "militia", "militia.hlp"},
                                           {800011, 26, true, "troop", "troop_size.hlp"},
                                           {800005, 0, false, nullptr, ""}}) {
        MyCityStrongholdDetailPopupLayer* popup = openDetail(c.property);
        ASSERT_NE(popup, nullptr);
        MyCityStrongholdDetailContainer* container = popup->getContainer();
        EXPECT_EQ(container->getLabels()->count(), c.cells) << c.property;
        const float listHeight = 0.72f * popup->getContentSize().height;
        if (c.grows) {
            // Thirteen lines of a tenth of the view each, the first at the top.
            EXPECT_NEAR(container->getContentSize().height, 1.3f * listHeight, 0.01f);
            auto* first = static_cast<CCNode*>(container->getLabels()->objectAtIndex(0));
            // Half a line is 0.05 of the area, so the first label sits in the middle of the top
            // line. Measured from the container's top, this holds however far the container grew.
            EXPECT_NEAR(container->getContentSize().height - first->getPositionY(), 0.05f * listHeight, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(container->getContentSize().height, listHeight) << c.property;
        }
        EXPECT_STREQ(popup->getHelpFileName(), c.help);
        std::vector<std::string> texts = textsBelow(popup);
        // The null check comes first because text() cannot be asked for a title that is null.
        const bool titled = c.title != nullptr &&
                            std::find(texts.begin(), texts.end(), text(c.title)) != texts.end();
        EXPECT_EQ(titled, c.title != nullptr) << c.property;
        if (c.property == 800011) {
            // "name:value" of each property, a blank cell after the march count.
            auto* firstLabel = static_cast<MILabelTTF*>(container->getLabels()->objectAtIndex(0));
            EXPECT_EQ(std::string(firstLabel->getString()),
                      std::string(Player::getPropertyDisplayName(801401)->getCString()) + ":" +
                          Player::sharedPlayer()->getPropertyValueText(801401)->getCString());
            // The blank is a real label with empty text and counts towards the 26 cells.
            EXPECT_EQ(std::string(static_cast<MILabelTTF*>(container->getLabels()->objectAtIndex(9))->getString()), "");
            writeScreenSnapshot("city-stronghold-detail-list");
        }
        // Closed and settled before the next round, so that topDetail() finds the popup of the
        // next case and not a leftover.
        popup->onCloseButton();
        settle();
    }
}

// Both popups are open at once, the detail list above the table, and each has to refresh its own
// figures as time passes.
TEST_F(MyCityStrongholdPopupLayerTest, FiguresFollowTheAccrualEverySecond)
{
    // Farmers at work make food between refreshes.
    Player::sharedPlayer()->setFarmerCount(5);
    MyCityStrongholdPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    MyCityStrongholdDetailPopupLayer* list = openDetail(800001);
    ASSERT_NE(list, nullptr);
    CCTableViewCell* food = rowOf(popup->getTable(), 800001);
    // Kept as a copy, because the label's own text is replaced by the update below.
    const std::string before = labelOf(food, StrongholdTableView::kHoldingLabelTag);
    const std::string listBefore =
        static_cast<MILabelTTF*>(list->getContainer()->getLabels()->objectAtIndex(2))->getString();
    advance(3600);
    // Each popup is updated through its own call. The checks ask that the texts differ from before
    // and leave the exact amounts open.
    popup->updateBySecond();
    list->updateBySecond();
    EXPECT_NE(labelOf(food, StrongholdTableView::kHoldingLabelTag), before);
    EXPECT_NE(std::string(static_cast<MILabelTTF*>(list->getContainer()->getLabels()->objectAtIndex(2))->getString()),
              listBefore);
}

}  // namespace
