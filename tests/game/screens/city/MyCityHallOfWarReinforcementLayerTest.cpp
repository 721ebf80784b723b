/*
 * Checks two hall of war pages: one lists units two to a row under a total, the other shows two
 * effect totals. Units are encoded as wire bytes, decoded by TroopMarchUnit, collected in the
 * fixture's shared array and handed over with setUnits. After a tick the table's cells are read
 * back as short "owner:count" strings and compared. SetUp has to succeed before addUnit is called,
 * because it makes the array that addUnit fills and TearDown releases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "model/army/TroopMarchUnit.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/war/MyCityHallOfWarDetailLayer.h"
#include "screens/city/war/MyCityHallOfWarReinforcementLayer.h"
#include "screens/city/war/ReinforcementUnitTableView.h"
#include "screens/social/ReconUnitSprite.h"

namespace {

class MyCityHallOfWarReinforcementLayerTest : public CityBuildingTest
{
protected:
    void SetUp() override
    {
        CityBuildingTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so this one has to
        // stop as well; units then stays null, which TearDown allows for.
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        units = new CCArray();
        units->init();
    }
    void TearDown() override
    {
        if (units != nullptr) units->release();
        CityBuildingTest::TearDown();
    }

    void addUnit(const char* owner, int32_t troopId, int32_t count)
    {
        // The fields must follow the order in which the decoder reads them. The first number is 7
        // for both owners, so nothing here may tell units apart by it.
        MISocketBuffer* buffer = Wire().i64(7).str(owner).i32(troopId).i32(count).buffer();
        TroopMarchUnit* unit = TroopMarchUnit::createFromBuffer(buffer);
        buffer->release();
        // This assertion leaves addUnit alone: the calling test goes on without the unit and fails
        // later on its counts.
        ASSERT_NE(unit, nullptr);
        units->addObject(unit);
        // The array retains what it is given, so after this release it is the array that keeps the
        // unit alive.
        unit->release();
    }

    // The troop cell of each slot of the table's rows, made with the row.
    static std::vector<ReconUnitSprite*> cellsOf(MyCityHallOfWarReinforcementLayer* page)
    {
        std::vector<ReconUnitSprite*> cells;
        ReinforcementUnitTableView* table = page->getTableView();
        // Looks at four rows at most and stops at the first one without a cell, so a table of one
        // row gives two entries.
        for (unsigned int row = 0; row < 4; ++row) {
            CCTableViewCell* cell = table->cellAtIndex(row);
            if (cell == nullptr) break;
            // A missing child stays in the list as null instead of being left out, so the entry
            // for a slot is at row x 2 + slot.
            for (int slot = 0; slot < 2; ++slot)
                cells.push_back(dynamic_cast<ReconUnitSprite*>(
                    cell->getChildByTag(ReinforcementUnitTableView::kSpriteTag + slot)));
        }
        return cells;
    }

    // "owner:count" of each slot, "none" for an empty one.
    static std::vector<std::string> shownBy(MyCityHallOfWarReinforcementLayer* page)
    {
        std::vector<std::string> shown;
        for (ReconUnitSprite* cell : cellsOf(page)) {
            if (cell == nullptr) {
                shown.emplace_back("<no cell>");
            } else if (cell->getTroopEntry() == nullptr) {
                // An empty slot has to hide its frame too. The odd text makes the comparison fail
                // and names the cause in its output.
                shown.emplace_back(cell->getFrame()->isVisible() ? "<frame without entry>" : "none");
            } else {
                shown.push_back(std::string(cell->getOwnerLabel()->getString()) + ":" +
                                std::to_string(cell->getTroopEntry()->getCount()));
            }
        }
        return shown;
    }

    CCArray* units = nullptr;
};

// The reply leaves out units of count 0 (the popup's test); the page shows what it is given.
TEST_F(MyCityHallOfWarReinforcementLayerTest, ThePageListsAndCountsTheUnitsItIsGiven)
{
    // An item boost of the defensive rally size counts in the capacity.
    const int64_t unboosted = player()->getEffectValue(14, 0);
    addEffect(14, 40);
    MyCityHallOfWarReinforcementLayer* page =
        MyCityHallOfWarReinforcementLayer::create(CCRect(0.5f, 0.5f, 0.8f, 0.5f), -5, screen);
    ASSERT_NE(page, nullptr);
    const std::string capacity = std::to_string(unboosted + 40);
    EXPECT_EQ(std::string(page->getSizeLabel()->getString()), text("defensive_rally_size") + ":0/" + capacity);

    addUnit("ally", 1, 3);
    addUnit("friend", 3, 5);
    page->setUnits(units);
    tick();
    EXPECT_EQ(page->getUnits()->count(), 2u);
    // The label sums the troops, 3 + 5 = 8, while getUnits above counts the two units.
    EXPECT_EQ(std::string(page->getSizeLabel()->getString()), text("defensive_rally_size") + ":8/" + capacity);
    // One row of two.
    EXPECT_EQ(shownBy(page), (std::vector<std::string>{"ally:3", "friend:5"}));

    // An odd count leaves the last row's second slot empty; an empty list empties the table.
    units->removeObjectAtIndex(1);
    // The same array object comes back with one unit fewer, so the page has to refresh from the
    // contents, not from a change of pointer.
    page->setUnits(units);
    tick();
    EXPECT_EQ(shownBy(page), (std::vector<std::string>{"ally:3", "none"}));
    units->removeAllObjects();
    page->setUnits(units);
    EXPECT_EQ(page->getUnits()->count(), 0u);
}

TEST_F(MyCityHallOfWarReinforcementLayerTest, EachSlotHasOneWhiteCellWithTheOwnersNameThatRefillsOnlySwap)
{
    MyCityHallOfWarReinforcementLayer* page =
        MyCityHallOfWarReinforcementLayer::create(CCRect(0.5f, 0.5f, 0.8f, 0.5f), -5, screen);
    ASSERT_NE(page, nullptr);
    addUnit("ally", 1, 3);
    addUnit("friend", 3, 5);
    page->setUnits(units);
    tick();
    std::vector<ReconUnitSprite*> cells = cellsOf(page);
    ASSERT_EQ(cells.size(), 2u);
    CCNode* row = page->getTableView()->cellAtIndex(0);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ReconUnitSprite* cell = cells[static_cast<size_t>(slot)];
        ASSERT_NE(cell, nullptr);
        // The rectangle gives the centre and size as fractions of the row. Slot 0 is centred at
        // 0.2475 and spans 0 to 0.495; slot 1 is centred at 0.7525 and spans 0.505 to 1, which
        // leaves a gap of 0.01.
        expectPieceInPlace(cell, row,
                           CCRect(0.2475f + 0.505f * static_cast<float>(slot), 0.5f, 0.495f, 0.95f));
        // The texts stand on the dark camp panel, not on a light row.
        for (MILabelTTF* label : {cell->getOwnerLabel(), cell->getCountLabel()}) {
            ASSERT_NE(label, nullptr);
            const ccColor3B colour = label->getColor();
            // A channel is at most 255, so the sum reaches 765 for pure white alone.
            EXPECT_EQ(colour.r + colour.g + colour.b, 3 * 255);
        }
    }
    // A lookup by tag would not notice a second cell under the same tag; counting the nodes below
    // the row does.
    EXPECT_EQ(nodesOf<ReconUnitSprite>(row).size(), 2u);

    // A new list swaps the groups the same cells show.
    units->removeObjectAtIndex(0);
    page->setUnits(units);
    tick();
    // Compares pointers: the refill has to reuse the sprites, not build equal new ones.
    EXPECT_EQ(cellsOf(page), cells);
    EXPECT_EQ(shownBy(page), (std::vector<std::string>{"friend:5", "none"}));
    EXPECT_EQ(nodesOf<ReconUnitSprite>(row).size(), 2u);
}

TEST_F(MyCityHallOfWarReinforcementLayerTest, TheMainPageShowsBothRallySizesWithTheirItemBoosts)
{
    const int64_t offensive = player()->getEffectValue(13, 0);
    const int64_t defensive = player()->getEffectValue(14, 0);
    MyCityHallOfWarDetailLayer* page = MyCityHallOfWarDetailLayer::create(CCRect(0.5f, 0.5f, 0.8f, 0.5f), -5, screen);
    EXPECT_EQ(std::string(page->getOffensiveLabel()->getString()), std::to_string(offensive));
    EXPECT_EQ(std::string(page->getDefensiveLabel()->getString()), std::to_string(defensive));
    // Boosts used while the page shows count from the next second.
    addEffect(13, 25);
    addEffect(14, 40);
    // Called by hand in place of waiting for the next second of the page.
    page->updateBySecond();
    EXPECT_EQ(std::string(page->getOffensiveLabel()->getString()), std::to_string(offensive + 25));
    EXPECT_EQ(std::string(page->getDefensiveLabel()->getString()), std::to_string(defensive + 40));
}

}  // namespace
