/*
 * Checks the defence centre's popup: its trap table, the bar of the running trap order, and its
 * title. An order reaches the bar through the reply to a training request and leaves it through a
 * completion push or an agreed cancel. While no order runs, the idle label stands in the bar's
 * place. The training itself goes through the popup that the barrack uses for troops, opened in
 * another mode. The last tests cover a centre without troop data and a title whose text changes
 * with the level.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/troops/TroopCache.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISlider.h"
#include "game/data/XmlEdit.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "model/orders/PendingOrder.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/troops/DefenceCenterTrapTableView.h"
#include "screens/city/troops/MyCityDefenceCenterPopupLayer.h"
#include "screens/city/troops/TroopTrainPopupLayer.h"

namespace {

class MyCityDefenceCenterPopupLayerTest : public CityBuildingTest
{
protected:
    // The building gets its level before the popup is made, because the title shows it from the
    // start.
    MyCityDefenceCenterPopupLayer* openDefenceCentre()
    {
        setBuildingLevel(2, 1);
        return open(MyCityDefenceCenterPopupLayer::create());
    }

    // The order record of a trap training: type 2, id, 30 s left of 60 s, no help, trap 6 x 3.
    static Wire trapOrder(int32_t orderId) { return Wire().i32(2).i32(orderId).i64(30000).i64(60000).i32(0).i32(6).i32(3); }
};

TEST_F(MyCityDefenceCenterPopupLayerTest, ATrapTrainedInModeOneBecomesTheTrapBarUntilItCompletes)
{
    addEffect(10, 20);
    setResource(800001, 10000);
    setResource(800002, 10000);
    setResource(800003, 10000);
    MyCityDefenceCenterPopupLayer* centre = openDefenceCentre();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getTrapOrder(), nullptr);
    EXPECT_TRUE(centre->getIdleLabel()->isVisible());
    EXPECT_FALSE(centre->getTrapBar().getProgress()->isVisible());
    // The sample lists one trap, so the first slot of the first row is trap 6, the id the request
    // must carry.
    EXPECT_EQ(centre->getTable()->getData()->count(), 1u);
    snapshot("defence_center");

    CCTableViewCell* row = centre->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    tapOn(row->getChildByTag(4401000));
    settle();
    auto* train = dynamic_cast<TroopTrainPopupLayer*>(screen->getChildByTag(TroopTrainPopupLayer::kTag));
    ASSERT_NE(train, nullptr);
    // Mode 1 trains traps; the barrack opens the same popup with mode 0 for troops.
    EXPECT_EQ(train->getMode(), 1);
    // Set directly instead of dragged; the 3 must come back as the number in the request.
    train->getSlider()->setValue(3);
    const size_t before = server.frames().size();
    tapButton(train, "troop_build");
    const LoopbackServer::Frame frame = nextFrame(before);
    // Comparing the whole payload checks the trap, the number and that nothing else is sent.
    EXPECT_EQ(frame.payload, expectedRequestBytes(ProtocolBuildingTrainTroop::kCode, Wire().i32(6).i32(3)));
    answer(frame, Wire().i32(0).add(trapOrder(70)));
    settle();
    ASSERT_NE(centre->getTrapOrder(), nullptr);
    EXPECT_EQ(centre->getTrapOrder()->getOrderId(), 70);
    EXPECT_FALSE(centre->getIdleLabel()->isVisible());
    // Training orders never ask for help, so their accelerate button always shows.
    EXPECT_TRUE(centre->getTrapBar().getAccelerate()->isVisible());
    PendingOrder* order = centre->getTrapOrder();
    // Thirty of sixty seconds had passed when the order came, so the bar starts at 50 %. Frames
    // pumped since then may have moved the clock, so the bar is refreshed here and compared with
    // the order's own elapsed time, not with a fixed 50.
    centre->updateBySecond();
    EXPECT_FLOAT_EQ(centre->getTrapBar().getProgress()->getPercentage(),
                    static_cast<float>(order->getElapsedTime() * 100 / order->getDuration()));

    // Another order's completion leaves the bar; its own drops it.
    pushAndPump(0, ProtocolNotifyOrderComplete::kCode, Wire().i32(2).i32(71).i32(6).i32(0).i32(0).i32(0).i32(1).bytes());
    // That push had the running order's type 2 and trap 6 and differed by its id, 71 instead of
    // 70: the id decides whose completion it is.
    ASSERT_NE(centre->getTrapOrder(), nullptr);
    pushAndPump(0, ProtocolNotifyOrderComplete::kCode, Wire().i32(2).i32(70).i32(6).i32(3).i32(0).i32(0).i32(3).bytes());
    EXPECT_EQ(centre->getTrapOrder(), nullptr);
    EXPECT_TRUE(centre->getIdleLabel()->isVisible());
}

TEST_F(MyCityDefenceCenterPopupLayerTest, ACancelledTrapOrderLeavesTheBarOnceTheServerAgrees)
{
    addEffect(10, 20);
    setResource(800001, 10000);
    setResource(800002, 10000);
    setResource(800003, 10000);
    MyCityDefenceCenterPopupLayer* centre = openDefenceCentre();
    ASSERT_NE(centre, nullptr);
    // The trap request's reply starts the order, as when the training popup sends it.
    size_t before = server.frames().size();
    // Sent without the training popup: the centre takes up the order from the reply, whichever
    // screen asked for it.
    MI::sharedMI()->sendProtocol(new ProtocolBuildingTrainTroop(6, 3), true);
    answer(nextFrame(before), Wire().i32(0).add(trapOrder(72)));
    ASSERT_NE(centre->getTrapOrder(), nullptr);
    snapshot("defence_center_trap_order");

    // Counted anew, or nextFrame would return the training request again.
    before = server.frames().size();
    tapOn(centre->getTrapBar().getCancel());
    EXPECT_TRUE(boxShows(MyCityDefenceCenterPopupLayer::kTrapCancelPromptTag, text("pending_order_cancel_prompt")));
    answerBox(1001, MyCityDefenceCenterPopupLayer::kTrapCancelPromptTag);
    const LoopbackServer::Frame cancel = nextFrame(before);
    // The order's id is the request's one field.
    EXPECT_EQ(cancel.payload, expectedRequestBytes(ProtocolPendingOrderCancel::kCode, Wire().i32(72)));
    answer(cancel);
    EXPECT_EQ(centre->getTrapOrder(), nullptr);
    EXPECT_TRUE(centre->getIdleLabel()->isVisible());
}

// A downloaded "troops.xml" whose root lacks a constant fails its load and leaves no troops; the
// start-up goes on past it, and the centre still opens, with no trap to list.
TEST_F(MyCityDefenceCenterPopupLayerTest, WithoutTheTroopDataTheCentreOpensWithAnEmptyTable)
{
    data->bundle.download("troops.xml",
                          XmlEdit::dropAttribute(SampleBundle::sampleFile("troops.xml"), "<troops", "heal_cost_ratio"));
    // load gives 0 on failure and 1 on success, as the other caches here do.
    ASSERT_EQ(TroopCache::sharedTroopCache()->load(), 0);
    // The list is null, not empty, so the centre has to cope with a missing array.
    ASSERT_EQ(TroopCache::sharedTroopCache()->getTroops(), nullptr);
    MyCityDefenceCenterPopupLayer* centre = openDefenceCentre();
    ASSERT_NE(centre, nullptr);
    // The table still has an array of its own, with nothing in it.
    EXPECT_EQ(centre->getTable()->getData()->count(), 0u);
    EXPECT_TRUE(centre->getIdleLabel()->isVisible());
}

// The title plate has pointed ends: a text that reaches into them runs off the plate.
TEST_F(MyCityDefenceCenterPopupLayerTest, TheTitleKeepsTheTitleFontAtEveryLevel)
{
    MyCityDefenceCenterPopupLayer* centre = openDefenceCentre();
    ASSERT_NE(centre, nullptr);
    MILabelTTF* title = centre->getTitleLabel();
    ASSERT_NE(title, nullptr);
    // The title's own font, as any title gets it.
    const float font = MILabelTTF::create("x", 0.048f, CCRect(0.5f, 0.5f, 1, 1), centre, 0, 1, 1)->getFontSize();
    EXPECT_EQ(std::string(title->getString()), text("building_defence_centre") + " Lv1");
    EXPECT_FLOAT_EQ(title->getFontSize(), font);

    // The level is changed on the player's data with no push, so the title follows only when
    // updateByData reads it again.
    Player::sharedPlayer()->getBuildingData(2)->setLevel(2);
    centre->updateByData();
    EXPECT_EQ(std::string(title->getString()), text("building_defence_centre") + " Lv2");
    // The one-letter title above was made with the same 0.048 ratio and gives the size to keep; a
    // longer text must not shrink it.
    EXPECT_FLOAT_EQ(title->getFontSize(), font);
}

}  // namespace
