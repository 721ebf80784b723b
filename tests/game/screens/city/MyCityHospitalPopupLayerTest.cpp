/*
 * Drives the hospital popup through its buttons against a loopback server and compares the
 * requests sent, the labels and the toasts. A test first gives the player wounded troops, stocks
 * or a healing end time, then opens the popup, which builds its rows from them. The chosen amounts
 * live in the HospitalParam entries of the table's data: the select button fills them, the heal
 * request is made from them, and a refusal sets them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "protocol/troops/HospitalParam.h"
#include "protocol/troops/ProtocolBuildingHealWounded.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/troops/HospitalTableView.h"
#include "screens/city/troops/MyCityHospitalPopupLayer.h"
#include "screens/city/troops/SelectWoundPopupLayer.h"

namespace {

class MyCityHospitalPopupLayerTest : public CityBuildingTest
{
protected:
    MyCityHospitalPopupLayer* openHospital()
    {
        // The level is set before the popup is created, so that the popup finds building 10 at
        // level 1.
        setBuildingLevel(10, 1);
        return open(MyCityHospitalPopupLayer::create());
    }

    static HospitalParam* entryAt(MyCityHospitalPopupLayer* hospital, unsigned int index)
    {
        // Neither the index nor the type is checked here, so a test has to know that the row
        // exists before it asks for it.
        return static_cast<HospitalParam*>(hospital->getTable()->getData()->objectAtIndex(index));
    }
};

TEST_F(MyCityHospitalPopupLayerTest, OnlyChosenKindsGoOnTheWireAndTheCostIsTruncatedAfterSumming)
{
    // The last argument is the number of wounded. Troop 3 has none and gets no row, so index 0 is
    // troop 1 and index 1 is troop 5.
    addTroop(1, 10, 30);
    addTroop(3, 10, 0);
    addTroop(5, 2, 4);
    MyCityHospitalPopupLayer* hospital = openHospital();
    ASSERT_EQ(hospital->getTable()->getData()->count(), 2u);
    // The amounts start at 0, so this first tap on the heal button has nothing to send and the
    // frame count must stay the same.
    size_t before = server.frames().size();
    tapOn(hospital->getHealButton());
    EXPECT_EQ(server.frames().size(), before);

    tapOn(hospital->getSelectAllButton());
    EXPECT_EQ(entryAt(hospital, 0)->getAmount(), 30);
    EXPECT_EQ(entryAt(hospital, 1)->getAmount(), 4);
    // (22 x 30 + 50 x 4) x 0.4 = 344 food; (15 x 30 + 25 x 4) x 0.4 = 220 silver; 20 x 4 x 0.4 = 32 ore.
    EXPECT_EQ(std::string(hospital->getFoodCost()->getLabel()->getString()), "0/344");
    EXPECT_EQ(std::string(hospital->getSilverCost()->getLabel()->getString()), "0/220");
    EXPECT_EQ(std::string(hospital->getOreCost()->getLabel()->getString()), "0/32");
    snapshot("hospital");

    // Takes troop 1 out of the choice again. The request then holds one pair: the count 1, troop 5
    // and the amount 4.
    entryAt(hospital, 0)->setAmount(0);
    tapOn(hospital->getHealButton());
    const LoopbackServer::Frame heal = nextFrame(before);
    EXPECT_EQ(heal.payload, expectedRequestBytes(ProtocolBuildingHealWounded::kCode, Wire().i32(1).i32(5).i32(4)));

    // Refused for lack of resources: the toast, and the choices start again from 0.
    answerError(heal, 20013, Wire().i32(0).i32(800001).i64(10));
    EXPECT_EQ(toastText(), text("heal_not_enough_resource"));
    EXPECT_EQ(entryAt(hospital, 1)->getAmount(), 0);
}

TEST_F(MyCityHospitalPopupLayerTest, AReplyNamingATroopTheDataLacksListsOnlyTheKindsItKnows)
{
    // The test rests on the sample data having no troop 999; this guards against somebody adding
    // one later.
    ASSERT_EQ(TroopCache::sharedTroopCache()->getTroop(999), nullptr);
    addTroop(1, 10, 30);
    addTroop(5, 2, 4);
    MyCityHospitalPopupLayer* hospital = openHospital();
    tapOn(hospital->getSelectAllButton());
    const size_t before = server.frames().size();
    tapOn(hospital->getHealButton());
    // Too soon: the server's troops come back, one of a kind this client's "troops.xml" lacks.
    answerError(nextFrame(before), 20010,
                Wire().i64(3000).i32(2).i32(999).i32(5).i32(50).i32(0).i32(1).i32(10).i32(7).i32(0));
    EXPECT_EQ(toastText(), text("heal_is_not_cooldown"));
    // The reply names troops 999 and 1. The unknown one gets no row, troop 1 takes its new wounded
    // count, and troop 5 keeps its row although the reply leaves it out.
    ASSERT_EQ(hospital->getTable()->getData()->count(), 2u);
    EXPECT_EQ(entryAt(hospital, 0)->getTroop()->getId(), 1);
    EXPECT_EQ(entryAt(hospital, 1)->getTroop()->getId(), 5);
    CCTableViewCell* row = hospital->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // The row shows the 7 wounded of the reply, no longer the 30 the popup was opened with.
    EXPECT_STREQ(static_cast<MILabelTTF*>(row->getChildByTag(4501030))->getString(), "7");
}

TEST_F(MyCityHospitalPopupLayerTest, WhileCoolingDownOnlyTheTimeShowsAndTouchesOnlySayWhy)
{
    addTroop(1, 10, 30);
    // The end lies five seconds ahead of the game's clock, so the six seconds advanced below carry
    // the test past it.
    player()->setHealEndTime(currentTimeMillis() + 5000);
    MyCityHospitalPopupLayer* hospital = openHospital();
    EXPECT_FALSE(hospital->getHealButton()->isVisible());
    EXPECT_FALSE(hospital->getSelectAllButton()->isVisible());
    EXPECT_TRUE(hospital->getCooldownLabel()->isVisible());
    CCTableViewCell* row = hospital->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // During the cool-down this part of the row answers with the toast, and the wound selection
    // must not open behind it.
    tapOn(row->getChildByTag(4501000));
    EXPECT_EQ(toastText(), text("heal_is_not_cooldown"));
    EXPECT_EQ(onlyChildOf<SelectWoundPopupLayer>(screen), nullptr);

    advance(6);
    // The refresh is called by hand once the clock has moved; it is what swaps the time for the
    // buttons.
    hospital->updateBySecond();
    EXPECT_TRUE(hospital->getHealButton()->isVisible());
    EXPECT_FALSE(hospital->getCooldownLabel()->isVisible());
}

TEST_F(MyCityHospitalPopupLayerTest, AnEmptyHospitalSaysSoAndShowsNothing)
{
    // A troop with no wounded is the edge case here: the player holds it, yet the hospital counts
    // as empty.
    addTroop(1, 10, 0);
    setResource(800001, 5000);
    setResource(800002, 7000);
    setResource(800003, 9000);
    MyCityHospitalPopupLayer* hospital = openHospital();
    EXPECT_EQ(hospital->getTable()->getData()->count(), 0u);
    EXPECT_EQ(toastText(), text("no_wounded"));
    // With nothing to heal nothing is required: each cost line shows what the city holds.
    const struct
    {
        CostSprite* line;
        int64_t held;
    } lines[] = {{hospital->getFoodCost(), 5000}, {hospital->getSilverCost(), 7000}, {hospital->getOreCost(), 9000}};
    for (const auto& l : lines) {
        ASSERT_NE(l.line, nullptr);
        // The three stocks differ, so a line that showed its neighbour's amount would fail.
        EXPECT_STREQ(l.line->getLabel()->getString(), formatAmount(l.held)->getCString());
        // Guards the comparison above, which would also hold if both texts came out as "0".
        EXPECT_STRNE(l.line->getLabel()->getString(), "0");
    }
}

}  // namespace
