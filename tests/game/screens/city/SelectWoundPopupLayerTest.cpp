/*
 * Checks the cost of healing wounded troops and the popup in which the amount for one kind is
 * chosen. The fixture holds the list of entries that the cost function sums and the popup
 * receives. The popup prices the whole list with the slider's amount in place of the chosen
 * entry's own, and writes that amount into the entry on OK.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MISlider.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "protocol/troops/HospitalParam.h"
#include "screens/city/troops/HospitalHealCost.h"
#include "screens/city/troops/SelectWoundPopupLayer.h"

namespace {

class SelectWoundPopupLayerTest : public CityBuildingTest
{
protected:
    void SetUp() override
    {
        CityBuildingTest::SetUp();
        if (HasFatalFailure()) return;
        entries = new CCArray();
        entries->init();
    }
    void TearDown() override
    {
        // Still null when SetUp stopped early.
        if (entries != nullptr) entries->release();
        CityBuildingTest::TearDown();
    }

    HospitalParam* entry(int32_t troopId, int32_t amount)
    {
        auto* made = new HospitalParam(TroopCache::sharedTroopCache()->getTroop(troopId));
        made->setAmount(amount);
        entries->addObject(made);
        // The list now holds the entry, so the returned pointer stays valid while entries lives.
        made->release();
        return made;
    }

    CCArray* entries = nullptr;
};

// The ratio is in thousandths and fractions are cut towards zero: 72 x 0.001 gives 0, and 72 x
// -0.4 = -28.8 gives -28, not -29. The entry with amount 0 adds nothing.
TEST_F(SelectWoundPopupLayerTest, TheHealCostIsTruncatedOnceAfterSummingEveryKind)
{
    // Swordsman: 22 food, 15 silver; ram: 50 food, 25 silver, 20 ore; knight's item is no heal cost.
    entry(1, 1);
    entry(5, 1);
    entry(2, 0);
    // (22 + 50) x 0.4 = 28.8 -> 28 (per kind it would be 8 + 20); (15 + 25) x 0.4 = 16; 20 x 0.4 = 8.
    HospitalHealCost cost = HospitalHealCost::of(entries, 400);
    EXPECT_EQ(cost.food, 28);
    EXPECT_EQ(cost.silver, 16);
    EXPECT_EQ(cost.ore, 8);

    struct Case
    {
        int32_t ratio;
        int64_t food;
    } ratios[] = {{0, 0}, {1000, 72}, {1, 0}, {-400, -28}};
    for (const auto& c : ratios) EXPECT_EQ(HospitalHealCost::of(entries, c.ratio).food, c.food) << c.ratio;
}

TEST_F(SelectWoundPopupLayerTest, TheSliderPricesTheWholeListAndOkWritesTheAmountBack)
{
    addTroop(1, 0, 30);
    addTroop(5, 0, 4);
    // This entry is not the chosen one, yet its 50 food is part of the price shown.
    entry(5, 1);
    HospitalParam* chosen = entry(1, 0);
    SelectWoundPopupLayer* popup = open(SelectWoundPopupLayer::create(entries, chosen));
    ASSERT_NE(popup, nullptr);
    MISlider* slider = popup->getSlider();
    EXPECT_FLOAT_EQ(slider->getMaximumValue(), 30);
    EXPECT_FLOAT_EQ(slider->getMaximumAllowedValue(), 30);
    EXPECT_FLOAT_EQ(slider->getValue(), 0);

    // 10.9 counts as 10 whole troops, in the label and in the price.
    slider->setValue(10.9f);
    EXPECT_EQ(std::string(popup->getAmountLabel()->getString()), text("heal_num") + ":10/30");
    // (22 x 10 + 50) x 0.4 = 108 food, (15 x 10 + 25) x 0.4 = 70 silver, 20 x 0.4 = 8 ore.
    const HospitalHealCost expected = HospitalHealCost::of(entries, 400, chosen, 10);
    EXPECT_EQ(expected.food, 108);
    EXPECT_EQ(std::string(popup->getFoodCost()->getLabel()->getString()), "0/108");
    EXPECT_EQ(std::string(popup->getSilverCost()->getLabel()->getString()), "0/70");
    EXPECT_EQ(std::string(popup->getOreCost()->getLabel()->getString()), "0/8");
    snapshot("hospital_select_wound");

    tapButton(popup, "max");
    EXPECT_FLOAT_EQ(slider->getValue(), 30);
    // Moving the slider leaves the entry untouched; the amount is written when OK is tapped.
    EXPECT_EQ(chosen->getAmount(), 0);
    tapButton(popup, "ok");
    EXPECT_EQ(chosen->getAmount(), 30);
    EXPECT_TRUE(popup->isClosing());
}

}  // namespace
