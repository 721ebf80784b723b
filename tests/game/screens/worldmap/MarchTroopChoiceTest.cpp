/*
 * Tests the rules for choosing troops for a march, without a screen. Held troops go into the
 * player's list, createRows turns them into rows with an amount each, and the other functions read
 * or fill those amounts under the player's troop size. The expected numbers depend on the tiers
 * and speeds of the sample troops, so the data must be loaded before a player is given any.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "model/Player.h"
#include "protocol/army/TroopParam.h"
#include "screens/worldmap/MarchTroopChoice.h"

namespace {

// The sample troops: 1 (tier 1, speed 12), 2 (tier 2, speed 16), 3 (tier 1, speed 10), 4 (tier 1,
// speed 11) and the trap 6.
class MarchTroopChoiceTest : public ModelTest
{
protected:
    // The members, data among them, are constructed before this body runs, so the sample data is
    // in place when the player is installed.
    MarchTroopChoiceTest() { player = installPlayer(); }

    // Adds the troops in the given order, which the row order follows. The list keeps its own
    // reference, so the one from new is released.
    void hold(const std::vector<std::pair<int32_t, int32_t>>& troops)
    {
        for (const auto& [id, count] : troops) {
            auto* held = new TroopData();
            held->setTroop(TroopCache::sharedTroopCache()->getTroop(id));
            held->setCount(count);
            player->getTroops()->addObject(held);
            held->release();
        }
    }

    // The rows of the held troops, owned by the test.
    CCArray* rows()
    {
        CCArray* made = MarchTroopChoice::createRows(player);
        made->autorelease();
        return made;
    }

    static TroopParam* row(CCArray* rows, unsigned int i) { return static_cast<TroopParam*>(rows->objectAtIndex(i)); }

    // Flattens the rows to pairs of troop id and chosen amount, so a single comparison checks the
    // order, the kinds and the amounts.
    static std::vector<std::pair<int32_t, int32_t>> amounts(CCArray* rows)
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (unsigned int i = 0; i < rows->count(); ++i)
            out.emplace_back(row(rows, i)->getTroop()->getId(), row(rows, i)->getAmount());
        return out;
    }

    // Sets the base so that the total comes to size. With a base of 0 the getter returns the
    // effects alone; if they gave 20, a size of 100 would need a base of 80.
    void troopSize(int32_t size)
    {
        // The city's effects add to the base.
        player->setBaseTroopSize(0);
        player->setBaseTroopSize(size - player->getTroopSize());
        ASSERT_EQ(player->getTroopSize(), size);
    }

    SampleGameData data;
    Player* player = nullptr;
};

TEST_F(MarchTroopChoiceTest, RowsAreTheTroopsHeldInListOrderWithoutTrapsOrEmptyKinds)
{
    ASSERT_EQ(TroopCache::sharedTroopCache()->getTroop(6)->getType(), 4);
    // Troop 6 is a trap, 1 is held zero times and 99 is not in the data, so three of the five drop
    // out. The rows left start with nothing chosen.
    hold({{3, 5}, {6, 40}, {1, 0}, {2, 7}, {99, 3}});
    EXPECT_EQ(amounts(rows()), (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {2, 0}}));
    // Even without a player the result is a real, empty list, and the caller owns it as usual.
    CCArray* none = MarchTroopChoice::createRows(nullptr);
    EXPECT_EQ(none->count(), 0u);
    none->release();
}

TEST_F(MarchTroopChoiceTest, ARowMayTakeWhatIsHeldWithinTheSizeTheOtherRowsLeave)
{
    troopSize(100);
    hold({{1, 80}, {3, 80}});
    CCArray* list = rows();
    struct Case
    {
        int32_t first;
        int32_t allowedFirst;
        int32_t allowedSecond;
    };
    // A row may take the smaller of what is held and the size left by the others. With 30 in the
    // first row, the second gets min(80, 100 - 30) = 70, while the first still gets min(80, 100) =
    // 80.
    const Case cases[] = {
        {0, 80, 80},
        {80, 80, 20},
        {30, 80, 70},
        {100, 80, 0},  // more than held (set from outside) leaves nothing, never less than 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        row(list, 0)->setAmount(c.first);
        EXPECT_EQ(MarchTroopChoice::allowedAmount(list, row(list, 0), player), c.allowedFirst);
        EXPECT_EQ(MarchTroopChoice::allowedAmount(list, row(list, 1), player), c.allowedSecond);
        EXPECT_EQ(MarchTroopChoice::total(list), c.first);
        // The row's own amount is left out, so raising a row never shrinks its own limit; the
        // second row holds 0 throughout.
        EXPECT_EQ(MarchTroopChoice::otherRowsTotal(list, row(list, 0)), 0);
    }
    // A null row is allowed and may take nothing.
    EXPECT_EQ(MarchTroopChoice::allowedAmount(list, nullptr, player), 0);
}

TEST_F(MarchTroopChoiceTest, FillingTakesTheHighestTierFirstInRowOrder)
{
    hold({{1, 30}, {2, 25}, {3, 40}, {4, 10}});
    const int32_t maxTier = TroopCache::sharedTroopCache()->getMaxTier();
    ASSERT_EQ(maxTier, 2);
    struct Case
    {
        int32_t size;
        std::vector<std::pair<int32_t, int32_t>> filled;
    };
    // For size 60, tier 2 gives its 25 and leaves 35; troop 1 gives 30 and leaves 5, which troop 3
    // gives, so troop 4 gets none.
    const Case cases[] = {
        {20, {{1, 0}, {2, 20}, {3, 0}, {4, 0}}},    // the top tier alone fills the march
        {60, {{1, 30}, {2, 25}, {3, 5}, {4, 0}}},   // then tier 1 in row order
        {500, {{1, 30}, {2, 25}, {3, 40}, {4, 10}}},  // everything held, and no more
        {0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        troopSize(c.size);
        CCArray* list = rows();
        // Earlier choices do not count: the fill starts from nothing.
        row(list, 0)->setAmount(7);
        MarchTroopChoice::fillHighestTiersFirst(list, player, maxTier);
        EXPECT_EQ(amounts(list), c.filled);
    }
}

TEST_F(MarchTroopChoiceTest, TheSlowestChosenTroopSetsThePace)
{
    hold({{1, 10}, {2, 10}, {3, 10}});
    CCArray* list = rows();
    // With nothing chosen there is no slowest troop, and INT_MAX comes back; a caller must handle
    // it before using it as a speed.
    EXPECT_EQ(MarchTroopChoice::slowestSpeed(list), INT_MAX);
    // Row 1 is troop 2, the fastest of the three. Adding slower troops lowers the result from 16
    // to 12 to 10, and a single unit is enough to do it.
    row(list, 1)->setAmount(1);
    EXPECT_EQ(MarchTroopChoice::slowestSpeed(list), 16);
    row(list, 0)->setAmount(1);
    EXPECT_EQ(MarchTroopChoice::slowestSpeed(list), 12);
    row(list, 2)->setAmount(1);
    EXPECT_EQ(MarchTroopChoice::slowestSpeed(list), 10);
}

}  // namespace
