/*
 * Exercises the march preparation popup from the choice of troops to the server's answer. A test
 * opens the popup for a kind of march and a target, sets amounts on the troop rows, taps launch
 * and compares the captured request byte for byte. It then plays the server, with an error or a
 * success, and checks toasts, labels, the player's counts and whether the popup stays open. Later
 * tests cover the layout of the row sliders and a drag that goes on while the table refills.
 * Popups share one map and one player, so cases close their popup and undo what a reply changed
 * before the next starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "data/EffectData.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "game/protocol/MapWire.h"
#include "game/screens/worldmap/MarchTestSupport.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelData.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"
#include "protocol/army/TroopParam.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/ArmyListPopupLayer.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"
#include "screens/worldmap/RallyOptionPopupLayer.h"
#include "screens/worldmap/AttackPrepareTableView.h"
#include "scene/extensions/CCTableViewCell.h"

using namespace MapRecords;

namespace {

using Kind = AttackPreparePopupLayer::Kind;

// The player holds swordsmen (1) x 30, knights (2) x 20 and traps (5); the march size is what his
// city gives.
class AttackPreparePopupLayerTest : public MarchScreenTest
{
protected:
    void SetUp() override
    {
        MarchScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // Pairs of troop and count. The popup lists only troops 1 and 2, in that order, so row 0
        // is the swordsmen and row 1 the knights.
        hold({{1, 30}, {6, 50}, {2, 20}});
        // Cells are given as row, then column, which is Y before X. Each kind of target has its
        // own cell, so a test can fetch it by position, and the owner ids (7 and 8) differ so that
        // a request naming the wrong one shows.
        enterMap(cells({city(57, 57, owner(42, "Me")), site(56, 55, 900), city(54, 53, owner(7, "Rival")),
                        camp(52, 51, owner(8, "Camper")), lair(50, 52, 1)}));
    }

    // The extra value travels to the server only for some kinds: in the request table below, the
    // city attack ends its fields with its 3 and the wonder attack with its 4, while the camp
    // attack's 0 is not sent.
    AttackPreparePopupLayer* prepare(int32_t kind, CCObject* target, int32_t extra)
    {
        return showOnMap(AttackPreparePopupLayer::create(kind, target, extra));
    }

    // Swordsmen 5 and knights 0 chosen.
    static void chooseFiveSwordsmen(AttackPreparePopupLayer* popup)
    {
        // The amount is written straight to the row's data, past the slider, so the totals have to
        // be refreshed by hand afterwards.
        static_cast<TroopParam*>(popup->getTroopParams()->objectAtIndex(0))->setAmount(5);
        popup->showTotals();
    }

    // The troop list every request ends with: every row, chosen or not.
    static Wire chosenRows() { return Wire().i32(2).i32(1).i32(5).i32(2).i32(0); }

    LoopbackServer::Frame launch(AttackPreparePopupLayer* popup)
    {
        // The frames are counted before the tap, so that the frame returned is the one this launch
        // caused and not an earlier request.
        const size_t before = server.frames().size();
        tapButton(popup, "launch_attack");
        return frameAfter(before);
    }
};

TEST_F(AttackPreparePopupLayerTest, EveryMarchKindSendsItsRequestWithEveryRow)
{
    LevelData* level = LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(101));
    ASSERT_NE(level->getLevel(), nullptr);
    // A plain map item with just a position serves as the empty cell to camp on; its row and
    // column are all that the request needs.
    auto* vacant = new WorldMapItem();
    vacant->setRow(58);
    vacant->setColumn(59);
    Player* ally = Player::create();
    ally->setPlayerId(9);
    // Y and X are set to different numbers so that a swap in the request would show: the
    // reinforcement sends 61 (Y) before 62 (X).
    ally->setCityY(61);
    ally->setCityX(62);
    March rally;
    rally.orderId = 77;
    rally.ownerId = 5;
    TroopArmy* rallyArmy = army(armyRecord(0, 100, 0, march(rally)));
    struct Case
    {
        int32_t kind;
        CCObject* target;
        int32_t extra;
        // The request's code and the fields before the troop list; the list itself is the same for
        // each kind and is added in the loop.
        Wire fields;
    };
    // Reinforcing an ally and garrisoning the wonder share the code 40610. The wonder has no
    // player or city to name, so its player id, row and column all go out as -1.
    const Case cases[] = {
        {Kind::kLevelFight, level, -1, Wire().i32(40455).i32(101)},
        {Kind::kHarvest, mapWindow()->getItem(56, 55), -1, Wire().i32(40605).i32(56).i32(55)},
        {Kind::kAttackCity, mapWindow()->getItem(54, 53), 3, Wire().i32(40607).i32(54).i32(53).i64(7).i32(3)},
        {Kind::kCamp, vacant, -1, Wire().i32(40609).i32(58).i32(59)},
        {Kind::kAttackCamp, mapWindow()->getItem(52, 51), 0, Wire().i32(40615).i32(52).i32(51).i64(8)},
        {Kind::kReinforce, ally, -1, Wire().i32(40610).i64(9).i32(61).i32(62)},
        {Kind::kJoinRally, rallyArmy, 0, Wire().i32(40322).i32(0).i64(5).i32(77)},
        {Kind::kAttackLair, mapWindow()->getItem(50, 52), -1, Wire().i32(40611).i32(50).i32(52)},
        {Kind::kAttackWonder, nullptr, 4, Wire().i32(40614).i32(4)},
        {Kind::kGarrisonWonder, nullptr, 0, Wire().i32(40610).i64(-1).i32(-1).i32(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Kinds from the wonder attack on must have no target and those before it must have one.
        // This stops the test if a map lookup in the table came back empty, before a null target
        // can confuse the request check.
        ASSERT_NE(c.target == nullptr, c.kind < Kind::kAttackWonder);
        AttackPreparePopupLayer* popup = prepare(c.kind, c.target, c.extra);
        chooseFiveSwordsmen(popup);
        const LoopbackServer::Frame request = launch(popup);
        // The case is const, so the rows are added to a copy of its fields. For the harvest the
        // whole payload is 40605, 56, 55, then 2 rows: troop 1 with 5, troop 2 with 0.
        EXPECT_EQ(request.payload, Wire(c.fields).add(chosenRows()).bytes());
        // A failure keeps the march from being launched, so the popup is still there for the test
        // to close itself.
        fail(request, 20004);
        popup->onCloseButtonClicked();
        settle();
    }
    // The table's raw pointers are used until the loop ends, so these references can't be dropped
    // earlier.
    for (CCObject* made : {static_cast<CCObject*>(level), static_cast<CCObject*>(vacant),
                           static_cast<CCObject*>(ally), static_cast<CCObject*>(rallyArmy)})
        made->release();
}

// The march preparation slides in as popups do by default; the army list and the options pop.
TEST_F(AttackPreparePopupLayerTest, MarchPopupsAppearInTheirOwnStyles)
{
    struct Case
    {
        const char* name;
        BrennmarPopupLayer* popup;
        int style;
    };
    const Case cases[] = {
        {"preparation", AttackPreparePopupLayer::create(Kind::kAttackWonder, nullptr, 0), 1},
        {"rally options", RallyOptionPopupLayer::create(Kind::kAttackWonder, nullptr), 1},
        {"army list", ArmyListPopupLayer::create(0), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.popup->getAnimationStyle(), c.style) << c.name;

    // Each row's name and amount in the font of its design, a share of the row's height.
    AttackPreparePopupLayer* popup = prepare(Kind::kHarvest, mapWindow()->getItem(56, 55), -1);
    for (unsigned int row = 0; row < popup->getTroopParams()->count(); ++row) {
        CCTableViewCell* cell = popup->getTable()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        auto* name = dynamic_cast<MILabelTTF*>(cell->getChildByTag(AttackPrepareTableView::kLabelTag));
        ASSERT_NE(name, nullptr);
        // The expected size follows the row's height as laid out: a row 100 high gives 19.76,
        // times the global font scale.
        EXPECT_FLOAT_EQ(name->getFontSize(), 0.1976f * cell->boundingBox().size.height * g_globalFontScale) << row;
    }
}

// The same error code means different things by kind of march: 20008 is silent for a harvest,
// names an ally for a city and a controlled wonder for the wonder attack. Each pair of kind and
// code is therefore its own case.
TEST_F(AttackPreparePopupLayerTest, FailedRepliesSayWhyAndKeepTheChoice)
{
    const std::string notEnoughSwordsmen = safeFormat(text("not_enough").c_str(), "Swordsman");
    struct Case
    {
        int32_t kind;
        int32_t error;
        std::string toast;  // the shown text; empty for none
    };
    const Case cases[] = {
        {Kind::kHarvest, 20009, notEnoughSwordsmen},
        {Kind::kHarvest, 20011, text("troop_march_size_reach_max")},
        {Kind::kHarvest, 20008, ""},
        {Kind::kAttackCity, 20008, text("cannot_attack_your_ally")},
        {Kind::kAttackCity, 20010, text("attack_player_not_cooldown")},
        {Kind::kAttackLair, 20010, text("lair_site_not_exsit_title")},
        {Kind::kAttackWonder, 20008, text("wonder_already_controlled_title")},
        {Kind::kAttackWonder, 20010, text("you_need_a_alliance_to_conquer_wonder")},
        {Kind::kAttackWonder, 20013, text("wonder_in_truce_title")},
        {Kind::kAttackWonder, 20025, text("only_alliance_leader_can_rally_wonder")},
        {Kind::kGarrisonWonder, 20011, text("troop_march_size_reach_max")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.error));
        removeToasts();
        // The 20009 reply lowers the swordsmen to 3, so the count is set back to 30 for the cases
        // that follow.
        Player::sharedPlayer()->getTroopData(1)->setCount(30);
        // Kinds outside these three are wonder marches, which take no target.
        CCObject* target = c.kind == Kind::kHarvest      ? mapWindow()->getItem(56, 55)
                           : c.kind == Kind::kAttackCity ? mapWindow()->getItem(54, 53)
                           : c.kind == Kind::kAttackLair ? mapWindow()->getItem(50, 52)
                                                         : nullptr;
        AttackPreparePopupLayer* popup = prepare(c.kind, target, 0);
        chooseFiveSwordsmen(popup);
        // The lacking troop's new count comes with 20009.
        fail(launch(popup), c.error, c.error == 20009 ? Wire().i32(1).add(MapWire::troop(1, 3)) : Wire());
        EXPECT_EQ(toastText(), c.toast);
        // Whatever the failure, the rows keep the amounts as they were, 20009 too: the count it
        // brought holds only the next slider limits.
        EXPECT_EQ(static_cast<TroopParam*>(popup->getTroopParams()->objectAtIndex(0))->getAmount(), 5);
        EXPECT_EQ(popup->getSizeLabel()->getString(), safeFormat("%s:5/%d", text("march_size").c_str(),
                                                                 Player::sharedPlayer()->getTroopSize()));
        settle();
        // The very same popup must still be up, not a new one opened in its place, so the player
        // can change the choice and try again.
        EXPECT_EQ(shownPopup<AttackPreparePopupLayer>(), popup);
        popup->onCloseButtonClicked();
        settle();
    }
}

TEST_F(AttackPreparePopupLayerTest, ALevelFightEntersTheFightSceneAndALaunchedMarchClosesThePopup)
{
    std::vector<std::string> entered;
    // Replaces the fight scene with a recorder, so that entering it leaves a note in the list and
    // builds no layer.
    ScreenSeams::setMainLayer(ScreenNames::kLevelCombatMainLayer, [&](int32_t, CCObject*) -> MILayer* {
        entered.push_back("fight");
        return nullptr;
    });
    LevelData* level = LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(101));
    AttackPreparePopupLayer* fight = prepare(Kind::kLevelFight, level, -1);
    // The launches below rely on the popup holding the level itself, as the test gives up its
    // reference here.
    level->release();
    chooseFiveSwordsmen(fight);
    fail(launch(fight), 20013, MapWire::gold(5));
    EXPECT_TRUE(entered.empty());
    // The reply installs the fight (here one without floors) before the scene is entered.
    LevelCombatData* before = LevelCombatData::sharedLevelCombatData();
    // Installing the new fight replaces the shared one, so the old one is held here and put back
    // at the end; otherwise this fight without floors would stay behind for other tests.
    if (before != nullptr) before->retain();
    Wire noFloors;
    for (int i = 0; i < 7; ++i) noFloors.i32(0);
    noFloors.i64(100).i64(0).i32(0).i32(0).i32(0).i32(0);
    // The energy prompt stands over the popup: the launch goes through its handler.
    removeMessageBoxes(map);
    const size_t before2 = server.frames().size();
    fight->onLaunchClicked();
    // A successful reply carries the gold first and the fight after it.
    answer(frameAfter(before2), Wire().add(MapWire::gold(5)).add(noFloors));
    EXPECT_EQ(entered, std::vector<std::string>{"fight"});
    LevelCombatData::setSharedLevelCombatData(before);
    if (before != nullptr) before->release();
    fight->onCloseButtonClicked();
    settle();

    // The watcher must be among the map's children before the launch, as the last check but one
    // looks for its note of the reply.
    auto* watcher = new OfferedChild(behind, false);
    map->addChild(watcher, 1000000);
    watcher->release();
    AttackPreparePopupLayer* harvest = prepare(Kind::kHarvest, mapWindow()->getItem(56, 55), -1);
    chooseFiveSwordsmen(harvest);
    // The reply reports 25 swordsmen, the 30 held less the 5 sent, then the gold and the new march
    // of player 42 to row 56, column 55.
    answer(launch(harvest), Wire().i32(1).add(MapWire::troop(1, 25)).add(MapWire::gold(900)).add(MapWire::march(31, 42, 56, 55)));
    settle();
    EXPECT_EQ(shownPopup<AttackPreparePopupLayer>(), nullptr);
    // The map and the rest of the screen see the reply too.
    EXPECT_TRUE(seenBehind("child reply 40605"));
    EXPECT_EQ(Player::sharedPlayer()->getTroopData(1)->getCount(), 25);
}

TEST_F(AttackPreparePopupLayerTest, NothingChosenOrNoTargetSendsNothing)
{
    // Counted once, before the first popup, so the empty list at the end speaks for all three
    // launches in this test.
    const size_t before = server.frames().size();
    AttackPreparePopupLayer* popup = prepare(Kind::kHarvest, mapWindow()->getItem(56, 55), -1);
    tapButton(popup, "launch_attack");
    EXPECT_EQ(toastText(), text("select_troop_amount"));
    popup->onCloseButtonClicked();
    settle();
    // A march on a cell the map does not hold, or on an object of the wrong kind, shows nothing.
    for (CCObject* target : {static_cast<CCObject*>(nullptr), static_cast<CCObject*>(Player::sharedPlayer())}) {
        // The player is a valid object but no map item, so the popup has to check what its target
        // is and not just whether it is null.
        AttackPreparePopupLayer* orphan = prepare(Kind::kAttackCity, target, 0);
        chooseFiveSwordsmen(orphan);
        // Troops are chosen here, so the empty labels come from the target and not from an empty
        // march.
        EXPECT_EQ(std::string(orphan->getPurposeLabel()->getString()), "");
        EXPECT_EQ(std::string(orphan->getTimeLabel()->getString()), "");
        tapButton(orphan, "launch_attack");
        orphan->onCloseButtonClicked();
        settle();
    }
    // A request sent by mistake needs a few rounds to reach the server; checking at once could
    // pass before it arrived.
    for (int i = 0; i < 3; ++i) pumpOnce();
    EXPECT_TRUE(codesAfter(before).empty());
}

TEST_F(AttackPreparePopupLayerTest, UnderProtectionAnAttackAsksFirst)
{
    // Gives the player the running boost under which attacking a city has to be confirmed first.
    auto* boost = new EffectData();
    MISocketBuffer* buffer = Wire().i32(34).i32(0).i32(0).i64(3600000).buffer();
    ASSERT_TRUE(boost->readFromBuffer(buffer));
    buffer->release();
    Player::sharedPlayer()->addBoost(boost);
    boost->release();
    AttackPreparePopupLayer* popup = prepare(Kind::kAttackCity, mapWindow()->getItem(54, 53), 0);
    chooseFiveSwordsmen(popup);
    const size_t before = server.frames().size();
    tapButton(popup, "launch_attack");
    EXPECT_TRUE(boxShows(AttackPreparePopupLayer::kAntiAttackPrompt, text("anti_attack_cancel_prompt")));
    // This answer declines: nothing may be sent, and the popup stays open with its choice. The
    // other answer, 1001, further down lets the attack go.
    answerBox(1002, AttackPreparePopupLayer::kAntiAttackPrompt);
    for (int i = 0; i < 3; ++i) pumpOnce();
    EXPECT_TRUE(codesAfter(before).empty());
    EXPECT_EQ(shownPopup<AttackPreparePopupLayer>(), popup);

    tapButton(popup, "launch_attack");
    answerBox(1001, AttackPreparePopupLayer::kAntiAttackPrompt);
    // The old frame count still serves, since the declined attempt sent nothing: the first frame
    // after it is the confirmed attack.
    EXPECT_EQ(frameAfter(before).payload, Wire().i32(40607).i32(54).i32(53).i64(7).i32(0).add(chosenRows()).bytes());
}

TEST_F(AttackPreparePopupLayerTest, MaxFillsTheMarchAndTheLabelsFollowTheChoice)
{
    Player::sharedPlayer()->setBaseTroopSize(40);
    // Read back after the base is set, because the march size may hold more than the base; the
    // checks below work for any value.
    const int32_t size = Player::sharedPlayer()->getTroopSize();
    AttackPreparePopupLayer* popup = prepare(Kind::kHarvest, mapWindow()->getItem(56, 55), -1);
    ASSERT_EQ(popup->getTroopParams()->count(), 2u);  // no trap row
    EXPECT_EQ(std::string(popup->getTimeLabel()->getString()), "");
    EXPECT_EQ(std::string(popup->getSizeLabel()->getString()), safeFormat("%s:%d/%d", text("march_size").c_str(), 0, size));
    // The popup's own "max", not a row's.
    CCArray* children = popup->getChildren();
    // Only the popup's direct children are searched. The rows' buttons carry the same text but sit
    // deeper, inside the table's cells.
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* button = dynamic_cast<ButtonLabelTTF*>(children->objectAtIndex(i));
        if (button != nullptr && std::string(button->getLabel()->getString()) == text("max")) {
            tapOn(button->getMenuItem());
            break;
        }
    }
    settle();
    const auto amount = [&](unsigned int i) {
        return static_cast<TroopParam*>(popup->getTroopParams()->objectAtIndex(i))->getAmount();
    };
    // Knights are the higher tier: they go first.
    EXPECT_EQ(amount(1), std::min(20, size));
    // Swordsmen fill what the knights leave. A size of 40 takes 20 knights and 20 swordsmen; a
    // size of 10 takes 10 knights, and the max with 0 keeps the swordsmen from going negative.
    EXPECT_EQ(amount(0), std::min(30, std::max(0, size - 20)));
    EXPECT_EQ(std::string(popup->getSizeLabel()->getString()),
              safeFormat("%s:%d/%d", text("march_size").c_str(), amount(0) + amount(1), size));
    snapshot("march-preparation");
    const std::string knightsOnly = popup->getTimeLabel()->getString();
    EXPECT_FALSE(knightsOnly.empty());
    // The text puts X first while the map is asked by row first, so the item at (56, 55) reads
    // X:55, Y:56.
    EXPECT_EQ(std::string(popup->getPurposeLabel()->getString()),
              safeFormat("%s:%s(X:%d,Y:%d)", text("purpose").c_str(),
                         mapWindow()->getItem(56, 55)->getTitle()->getCString(), 55, 56));
}

TEST_F(AttackPreparePopupLayerTest, ASecondTapWhileTheFirstIsOnItsWayMeetsTheConnectingOverlay)
{
    AttackPreparePopupLayer* popup = prepare(Kind::kHarvest, mapWindow()->getItem(56, 55), -1);
    chooseFiveSwordsmen(popup);
    const size_t before = server.frames().size();
    tapButton(popup, "launch_attack");
    tapButton(popup, "launch_attack");
    const LoopbackServer::Frame first = frameAfter(before);
    // Gives a second request time to arrive, so that the single code below proves the second tap
    // sent nothing.
    for (int i = 0; i < 3; ++i) pumpOnce();
    EXPECT_EQ(codesAfter(before), std::vector<int32_t>{40605});
    fail(first, 20011);
    EXPECT_EQ(toastText(), text("troop_march_size_reach_max"));
    // Once answered, the next launch goes out.
    tapButton(popup, "launch_attack");
    // One more than the old count skips the first request, so this waits for the one from the
    // third tap.
    EXPECT_EQ(frameAfter(before + 1).code, 40605);
}

// The node's box on stage.
CCRect stageBox(CCNode* node)
{
    const CCSize size = node->getContentSize();
    // Converting two opposite corners takes in the scale of all parents. A flipped node can return
    // them in reverse, so the result is built from the smaller coordinates and absolute
    // differences: corners at x 50 and 40 give x 40, width 10.
    const CCPoint low = node->convertToWorldSpace(CCPoint(0, 0));
    const CCPoint high = node->convertToWorldSpace(CCPoint(size.width, size.height));
    return CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y));
}

TEST_F(AttackPreparePopupLayerTest, TheSlidersThumbStaysClearOfTheTroopAndTheMaxButtonAtBothEnds)
{
    AttackPreparePopupLayer* popup = prepare(Kind::kHarvest, mapWindow()->getItem(56, 55), -1);
    ASSERT_EQ(popup->getTroopParams()->count(), 2u);
    for (unsigned int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        CCTableViewCell* cell = popup->getTable()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        auto* slider = dynamic_cast<MISlider*>(cell->getChildByTag(AttackPrepareTableView::kSliderTag));
        auto* max = dynamic_cast<ButtonLabelTTF*>(cell->getChildByTag(AttackPrepareTableView::kMaxButtonTag));
        CCNode* troop = cell->getChildByTag(AttackPrepareTableView::kImageTag);
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(max, nullptr);
        ASSERT_NE(troop, nullptr);
        // The thumb comes nearest to the troop's picture at the minimum and to the max button at
        // the maximum, so if both ends are clear, so is the way between.
        for (float value : {slider->getMinimumValue(), slider->getMaximumValue()}) {
            slider->setValue(value);
            const CCRect thumb = stageBox(slider->getThumb());
            EXPECT_GE(thumb.getMinX(), stageBox(troop).getMaxX()) << value;
            EXPECT_LE(thumb.getMaxX(), stageBox(max->getMenuItem()).getMinX()) << value;
        }
    }
}

// The table fills its rows again a moment after it last scrolled, taking each row off the stage
// and putting it back: a finger already on a row's slider keeps drawing it.
TEST_F(AttackPreparePopupLayerTest, ASliderDrawnWhileTheTableFillsItsRowsAgainFollowsTheFinger)
{
    AttackPreparePopupLayer* popup = prepare(Kind::kHarvest, mapWindow()->getItem(56, 55), -1);
    ASSERT_EQ(popup->getTroopParams()->count(), 2u);
    CCTableViewCell* cell = popup->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    auto* slider = dynamic_cast<MISlider*>(cell->getChildByTag(AttackPrepareTableView::kSliderTag));
    ASSERT_NE(slider, nullptr);
    const CCRect bar = stageBox(slider);
    // Touches count y from the top of the screen and the stage from the bottom, so the bar's
    // middle is flipped by the screen height.
    const float y = kHeight - (bar.getMinY() + bar.getMaxY()) / 2;
    const float mid = (bar.getMinX() + bar.getMaxX()) / 2;
    const auto swordsmen = [&] { return static_cast<TroopParam*>(popup->getTroopParams()->objectAtIndex(0))->getAmount(); };

    press(bar.getMinX(), y);
    moveTo(bar.getMinX() + bar.size.width / 4, y);
    // Remembered to compare twice: the refill must not change the amount, and the drag after it
    // must raise it.
    const int32_t early = swordsmen();
    EXPECT_GT(early, 0);
    // With the finger still down, as the table does on its own after a scroll.
    popup->getTable()->refreshVisibleCells();
    tick();
    EXPECT_EQ(swordsmen(), early);
    moveTo(mid, y);
    release(mid, y);
    // Fails if the slider lost its touch when its row left the stage, as the amount would then
    // stay at the quarter mark.
    EXPECT_GT(swordsmen(), early);
    EXPECT_FALSE(slider->isSelected());
}

}  // namespace
