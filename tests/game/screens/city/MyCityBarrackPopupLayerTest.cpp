/*
 * Checks the barrack popup: its militia and troop tabs, and the ways it leads on to training, the
 * academy and the workers' assignment. The popups it opens are looked up by tag on the screen,
 * since they lie beside the barrack and not below it. A locked troop raises a prompt whose answer
 * depends on whether the academy is built. The workers' popup comes after a query, which the test
 * has to answer first.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISlider.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/city/buildings/MyCityWorkerPopupLayer.h"
#include "screens/city/research/MyCityAcademyPopupLayer.h"
#include "screens/city/troops/BarrackTroopTableView.h"
#include "screens/city/troops/MyCityBarrackMilitiaLayer.h"
#include "screens/city/troops/MyCityBarrackPopupLayer.h"
#include "screens/city/troops/MyCityBarrackTroopLayer.h"
#include "screens/city/troops/TroopTrainPopupLayer.h"

namespace {

class MyCityBarrackPopupLayerTest : public CityBuildingTest
{
protected:
    void SetUp() override
    {
        CityBuildingTest::SetUp();
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        // Building 9 is the barrack; building 7, the academy, stays unbuilt unless a test sets its
        // level.
        setBuildingLevel(9, 1);
        setResource(800001, 1000);
        setResource(800002, 1000);
    }

    MyCityBarrackPopupLayer* openBarrack()
    {
        EXPECT_TRUE(ScreenSeams::showPopup("MyCityBarrackPopupLayer", 9));
        settle();
        return dynamic_cast<MyCityBarrackPopupLayer*>(screen->getChildByTag(MyCityBarrackPopupLayer::kTag));
    }

    // Taps slot `slot` of the troop table's first row.
    void tapTroop(MyCityBarrackPopupLayer* barrack, int slot)
    {
        CCTableViewCell* row = barrack->getTroopPage()->getTable()->cellAtIndex(0);
        // Leaves only this helper when it fails; the calling test goes on.
        ASSERT_NE(row, nullptr);
        // A slot's tag is 4301000 plus its index, so slot 1 is 4301001.
        tapOn(row->getChildByTag(4301000 + slot));
        settle();
    }
};

TEST_F(MyCityBarrackPopupLayerTest, TheTroopTabListsEveryKindButTrapsAndLeadsToTrainingOrTheAcademy)
{
    MyCityBarrackPopupLayer* barrack = openBarrack();
    ASSERT_NE(barrack, nullptr);
    // The popup opens on the militia page; the two pages exist together and the tabs switch which
    // one is visible.
    EXPECT_TRUE(barrack->getMilitiaPage()->isVisible());
    EXPECT_FALSE(barrack->getTroopPage()->isVisible());
    snapshot("barrack_militia");

    tapButton(barrack, "troop");
    EXPECT_FALSE(barrack->getMilitiaPage()->isVisible());
    EXPECT_TRUE(barrack->getTroopPage()->isVisible());
    EXPECT_EQ(barrack->getTroopPage()->getTable()->getData()->count(), 5u);
    snapshot("barrack_troops");

    // Slot 1 is the knight, locked until researched: the academy is asked for, not yet built.
    tapTroop(barrack, 1);
    EXPECT_TRUE(boxShows(TroopTrainPopupLayer::kLockedPromptTag, text("troop_is_locked")));
    answerBox(1001, TroopTrainPopupLayer::kLockedPromptTag);
    EXPECT_EQ(toastText(), text("build_academy_first"));

    // Slot 0, the swordsman, opens its training with the slider over the barrack.
    tapTroop(barrack, 0);
    auto* train = dynamic_cast<TroopTrainPopupLayer*>(screen->getChildByTag(TroopTrainPopupLayer::kTag));
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->getMode(), 0);
    EXPECT_EQ(train->getTroop()->getId(), 1);
    // The barrack is hidden, not removed, while the training lies over it, so the pointer can
    // still be asked.
    EXPECT_FALSE(barrack->isVisible());
    snapshot("barrack_train_slider");
}

TEST_F(MyCityBarrackPopupLayerTest, TheLockedPromptOpensTheAcademyOnceBuilt)
{
    // The one difference from the test above: with the academy built, the same answer opens it and
    // no toast comes.
    setBuildingLevel(7, 1);
    MyCityBarrackPopupLayer* barrack = openBarrack();
    ASSERT_NE(barrack, nullptr);
    // The answer goes in without tapping a locked troop first; the prompt's tag is enough to lead
    // to the academy.
    answerBox(1001, TroopTrainPopupLayer::kLockedPromptTag);
    settle();
    EXPECT_NE(screen->getChildByTag(MyCityAcademyPopupLayer::kTag), nullptr);
}

TEST_F(MyCityBarrackPopupLayerTest, TheOfficersPlusAsksForTheWorkersAndOpensTheirAssignment)
{
    MyCityBarrackPopupLayer* barrack = openBarrack();
    ASSERT_NE(barrack, nullptr);
    const size_t before = server.frames().size();
    tapOn(barrack->getMilitiaPage()->getOfficerPlus());
    const LoopbackServer::Frame query = nextFrame(before);
    EXPECT_EQ(query.code, ProtocolBuildingQueryWorker::kCode);
    // The next free reset, then farmers, merchants, miners and officers, each after a property.
    Wire reply;
    reply.i64(0);
    // Four groups of property id, 64-bit amount and worker count. Only the last count, the
    // officers', is not zero.
    for (int32_t count : {0, 0, 0, 2}) reply.i32(800001).i64(1000).i32(count);
    answer(query, reply);
    settle();
    auto* workers = dynamic_cast<MyCityWorkerPopupLayer*>(screen->getChildByTag(MyCityWorkerPopupLayer::kTag));
    ASSERT_NE(workers, nullptr);
    // The assignment must be for the barrack it was opened from.
    EXPECT_EQ(workers->getBuildingId(), 9);
}

}  // namespace
