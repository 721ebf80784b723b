/*
 * Plays the wonder's popup and the lists behind it against the loopback server. A test builds a
 * wonder from a server record, opens it through the screen seam, presses its buttons and checks
 * the request codes, the toasts, the badges and which popup is on top. Replies are sent by hand,
 * so a query's list opens only once the test has answered the request it caught. The countdown and
 * march tests move the clock with tick and compare the labels before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "game/screens/other/WonderScreensTestSupport.h"
#include "model/army/TroopArmy.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/WonderEnemyArmyListPopupLayer.h"
#include "screens/other/WonderEnemyArmyListTableView.h"
#include "screens/other/WonderPopupLayer.h"
#include "screens/other/WonderTitlePopupLayer.h"
#include "screens/worldmap/ArmySlotPopupLayer.h"

namespace {

// An attacking army on its way, 0.5 s into its 100 s move: an order record of the march.
Wire enemyArmy(int32_t orderId, int32_t troops)
{
    // The two times put the march half a second in: 200000 - 199500 = 500 ms.
    Wire wire;
    wire.i32(troops).i32(troops).i32(0);
    wire.i32(3).i32(orderId).i64(199500).i64(200000).i32(0);
    wire.i32(2).i32(0).i32(0).i32(8).i32(9);
    wire.i64(0).i64(100000).i64(0).i64(100000).i32(0).i64(0).i32(1);
    // The raider's id follows the order, 31 for order 1 and 32 for order 2, so that armies of
    // different orders belong to different players.
    return wire.add(WonderScreenTest::summary(30 + orderId, "Raider"));
}

class WonderPopupLayerTest : public WonderScreenTest
{
protected:
    // A failed showPopup is recorded without ending the test; the result is then null unless
    // another such popup is visible, so callers assert on it before use.
    WonderPopupLayer* openWonder(const Wire& record)
    {
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kWonderPopupLayer, 0, wonderOf(record)));
        settle();
        return topPopup<WonderPopupLayer>();
    }
    // A null label reads as an empty text, so the comparisons need no check of their own.
    static std::string textOfLabel(MILabelTTF* label) { return label != nullptr ? label->getString() : ""; }
};

TEST_F(WonderPopupLayerTest, AVacantWonderNamesNobodyHasNoStateAndCannotBeScouted)
{
    WonderPopupLayer* popup = openWonder(vacantWonder());
    ASSERT_NE(popup, nullptr);
    snapshot("wonder-vacant");
    EXPECT_EQ(textOfLabel(popup->getKingLabel()), text("king") + ":" + text("none"));
    EXPECT_EQ(textOfLabel(popup->getAllianceLabel()), text("alliance") + ":" + text("none"));
    EXPECT_EQ(textOfLabel(popup->getStateLabel()), "");
    EXPECT_FALSE(popup->getTaxBadge()->isVisible());
    EXPECT_FALSE(popup->getEnemyBadge()->isVisible());

    // One count spans both presses: neither the scouting nor the rally may send a request, and the
    // popup has to stay open.
    const size_t before = server.frames().size();
    pressButton(popup->getButton("recon_city"));
    EXPECT_EQ(toastText(), text("wonder_is_vacant_title"));
    EXPECT_TRUE(boxTexts(ScreenTag::kScoutPrompt).empty());
    // Without an alliance there is no rally either.
    player()->setAllianceId(-1);
    pressButton(popup->getButton("attack_city"));
    EXPECT_EQ(toastText(), text("you_need_a_alliance_to_conquer_wonder"));
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_EQ(topPopup<WonderPopupLayer>(), popup);
}

TEST_F(WonderPopupLayerTest, AHeldWonderCountsDownItsTruceToZeroAndShowsItsBadges)
{
    // The truce of 3000 ms runs out within the ticks below, while control still has 60000 ms to
    // go.
    WonderPopupLayer* popup = openWonder(heldWonder(2, true, 60000, 3000));
    ASSERT_NE(popup, nullptr);
    snapshot("wonder-held");
    EXPECT_EQ(textOfLabel(popup->getKingLabel()), text("king") + ":Rex");
    EXPECT_EQ(textOfLabel(popup->getAllianceLabel()), text("alliance") + ":Wolves");
    EXPECT_TRUE(popup->getTaxBadge()->isVisible());
    EXPECT_TRUE(popup->getEnemyBadge()->isVisible());
    const std::string truce = text("anti_attack") + ":";
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the running time open.
    EXPECT_EQ(textOfLabel(popup->getStateLabel()).rfind(truce, 0), 0u) << textOfLabel(popup->getStateLabel());
    const std::string first = textOfLabel(popup->getStateLabel());
    tick(1.0);
    EXPECT_NE(textOfLabel(popup->getStateLabel()), first);
    // With the tick before, six seconds have passed on a truce of three. The label must stop at
    // zero, and the further tick shows that it stays there instead of going negative.
    for (int i = 0; i < 5; ++i) tick(1.0);
    EXPECT_EQ(textOfLabel(popup->getStateLabel()), truce + "00:00:00");
    tick(1.0);
    EXPECT_EQ(textOfLabel(popup->getStateLabel()), truce + "00:00:00");

    // Without a truce the holder's control counts down.
    popup->onCloseButton();
    settle();
    // A truce of -1 means none, so the state label turns to the time of control, here 60000 ms.
    popup = openWonder(heldWonder(0, false, 60000, -1));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(textOfLabel(popup->getStateLabel()).rfind(text("fully_cnotrol") + ":", 0), 0u);
    EXPECT_FALSE(popup->getTaxBadge()->isVisible());
    EXPECT_FALSE(popup->getEnemyBadge()->isVisible());
}

TEST_F(WonderPopupLayerTest, TheTaxRepliesToastAndASuccessTakesTheBadgeAway)
{
    // One popup serves all the cases, so the success has to come last: it removes the badge that
    // the refused cases expect to find.
    const struct
    {
        int32_t error;  // 0: success
        const char* toast;
        bool badge;
    } cases[] = {
        {20025, "no_right_to_tax", true},
        {20013, "tax_can_only_be_done_when_in_truce", true},
        {20019, "already_taxed", true},
        {0, "tax_success", false},
    };
    WonderPopupLayer* popup = openWonder(heldWonder(0, true, 0, 60000));
    ASSERT_NE(popup, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        const size_t before = server.frames().size();
        pressButton(popup->getButton("tax"));
        // The tax request is its code alone, without fields, and the success is answered with an
        // empty reply too.
        const LoopbackServer::Frame request = expectRequest(before, 40519);
        if (c.error == 0) {
            answer(request);
        } else {
            answerError(request, c.error);
        }
        EXPECT_EQ(toastText(), text(c.toast));
        EXPECT_EQ(popup->getTaxBadge()->isVisible(), c.badge);
        EXPECT_EQ(topPopup<WonderPopupLayer>(), popup);
    }
}

TEST_F(WonderPopupLayerTest, ScoutingTheKingsWonderAsksFirstAndSendsTheWondersPlace)
{
    WonderPopupLayer* popup = openWonder(heldWonder(0, false, 60000, -1));
    ASSERT_NE(popup, nullptr);
    pressButton(popup->getButton("recon_city"));
    ASSERT_FALSE(boxTexts(ScreenTag::kScoutPrompt).empty());
    // Counted with the prompt already open, since the scout request goes out only when the
    // prompt's result comes back. The result is delivered straight to the main layer instead of by
    // a tap on the box.
    const size_t before = server.frames().size();
    MIMainLayer::getCurrentMainLayer()->handleMessageResult(1001, ScreenTag::kScoutPrompt, nullptr);
    settle();
    const LoopbackServer::Frame scout = expectRequest(before, 40608, Wire().i32(-1).i32(-1).i64(-1));
    answerError(scout, 20011);
    EXPECT_EQ(toastText(), text("troop_march_size_reach_max"));
}

TEST_F(WonderPopupLayerTest, TheQueriesOpenTheirListsAndRefusalsToast)
{
    WonderPopupLayer* popup = openWonder(heldWonder(0, false, 60000, -1));
    ASSERT_NE(popup, nullptr);
    // Refused: only the holding alliance sees its garrison and enemies.
    for (const char* button : {"garrison", "enemy_army"}) {
        SCOPED_TRACE(button);
        const size_t before = server.frames().size();
        pressButton(popup->getButton(button));
        // The buttons ask with codes of their own, 40522 for the garrison and 40518 for the
        // enemies, but share the refusal 20025 and its toast.
        answerError(expectRequest(before, std::string(button) == "garrison" ? 40522 : 40518), 20025);
        EXPECT_EQ(toastText(), text("only_king_alliance_can_do_this"));
        EXPECT_EQ(topPopup<WonderPopupLayer>(), popup);
    }

    // The enemies: the list opens and the wonder counts them.
    size_t before = server.frames().size();
    pressButton(popup->getButton("enemy_army"));
    // The wonder was opened with no enemies, so the count of 1 and the visible badge checked below
    // can only come from this reply.
    answer(expectRequest(before, 40518), Wire().i32(1).add(enemyArmy(3, 40)));
    settle();
    auto* enemies = topPopup<WonderEnemyArmyListPopupLayer>();
    ASSERT_NE(enemies, nullptr);
    EXPECT_EQ(popup->getWonder()->getCount(), 1);
    EXPECT_TRUE(popup->getEnemyBadge()->isVisible());
    // Each list is closed before the next query, which leaves the wonder's popup on top for the
    // next press.
    enemies->onCloseButton();
    settle();

    // The garrison opens the army slots.
    before = server.frames().size();
    pressButton(popup->getButton("garrison"));
    answer(expectRequest(before, 40522), Wire().i32(40).i32(1000).i32(1).i32(1).str("Rex").i64(9).i32(40));
    settle();
    auto* slots = topPopup<ArmySlotPopupLayer>();
    ASSERT_NE(slots, nullptr);
    slots->onCloseButton();
    settle();

    // The titles replace the popup until they close.
    before = server.frames().size();
    pressButton(popup->getButton("player_title"));
    // A list of one title in the layout titleOf uses: the count 1, then 0 for no holder and the
    // title's id 1.
    answer(expectRequest(before, 40517), Wire().i32(1).i32(0).i32(1));
    settle();
    auto* titles = topPopup<WonderTitlePopupLayer>();
    ASSERT_NE(titles, nullptr);
    // Opened from the wonder, the list has no player to grant a title to.
    EXPECT_EQ(titles->getTargetPlayer(), nullptr);
    EXPECT_FALSE(popup->isVisible());
    titles->onCloseButton();
    settle();
    EXPECT_TRUE(popup->isVisible());

    // A member of an alliance rallies on it: the rally options of a wonder attack, without a target.
    std::vector<std::string> rallies;
    // The factory is replaced by one that notes its arguments and returns null, so no rally popup
    // is built. Kind 8 with a null target is noted as "8 none", and comparing the whole list also
    // proves that one press asks just once.
    ScreenSeams::setPopup(ScreenNames::kRallyOptionPopupLayer, [&rallies](int32_t kind, CCObject* target) {
        rallies.push_back(std::to_string(kind) + (target == nullptr ? " none" : " some"));
        return static_cast<MIPopupLayer*>(nullptr);
    });
    player()->setAllianceId(5);
    pressButton(popup->getButton("attack_city"));
    EXPECT_EQ(rallies, std::vector<std::string>{"8 none"});
}

TEST_F(WonderPopupLayerTest, TheEnemyRowsFollowTheMarchesEachSecond)
{
    // Two marches, order 1 with 20 troops and order 2 with 40. The test keeps the array, so it can
    // compare each row with the texts its army gives at the same moment.
    CCArray* armies = CCArray::create();
    for (int32_t order : {1, 2}) {
        auto* army = new TroopArmy();
        MISocketBuffer* buffer = enemyArmy(order, 20 * order).buffer();
        EXPECT_TRUE(army->readFromBuffer(buffer));
        buffer->release();
        armies->addObject(army);
        army->release();
    }
    WonderEnemyArmyListPopupLayer* popup = WonderEnemyArmyListPopupLayer::create(armies);
    screen->showPopup(popup);
    settle();
    snapshot("wonder-enemies");
    // A whole second on: the rows are written by the second's tick, at the clock the marches read.
    tick(1.0);
    // A missing cell or label yields "(none)" instead of a crash, and the comparison with the
    // army's text then reports the row.
    auto location = [&](unsigned int row) {
        CCTableViewCell* cell = popup->getTable()->cellAtIndex(row);
        auto* label = cell != nullptr ? dynamic_cast<MILabelTTF*>(cell->getChildByTag(ScreenTag::kWonderEnemyLocation))
                                      : nullptr;
        return label != nullptr ? std::string(label->getString()) : std::string("(none)");
    };
    for (unsigned int row : {0u, 1u}) {
        auto* army = static_cast<TroopArmy*>(armies->objectAtIndex(row));
        EXPECT_EQ(location(row), army->getLocationText()->getCString());
        CCTableViewCell* cell = popup->getTable()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        auto* amount = dynamic_cast<MILabelTTF*>(cell->getChildByTag(ScreenTag::kWonderEnemyAmount));
        ASSERT_NE(amount, nullptr);
        EXPECT_STREQ(amount->getString(), army->getAmountText()->getCString());
        EXPECT_NE(cell->getChildByTag(ScreenTag::kWonderEnemyStatus), nullptr);
    }
    // Kept for the last check: agreement with the army alone would also hold if neither had moved,
    // so the text must differ from this one after eight more seconds.
    const std::string before = location(0);
    for (int i = 0; i < 8; ++i) tick(1.0);
    auto* army = static_cast<TroopArmy*>(armies->objectAtIndex(0));
    EXPECT_EQ(location(0), army->getLocationText()->getCString());
    EXPECT_NE(location(0), before);
}

TEST_F(WonderPopupLayerTest, AnEmptyEnemyListShowsAnEmptyTable)
{
    // An empty array still opens the popup with a table, which then reports no rows.
    WonderEnemyArmyListPopupLayer* popup = WonderEnemyArmyListPopupLayer::create(CCArray::create());
    screen->showPopup(popup);
    settle();
    EXPECT_EQ(popup->getTable()->numberOfCellsInTableView(popup->getTable()), 0u);
}

}  // namespace
