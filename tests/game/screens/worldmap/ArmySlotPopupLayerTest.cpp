/*
 * Runs the army slot popup and the popups it leads to against a loopback server that stands in for
 * the game. Slots are parsed from wire bytes and a rally army is built around its leader, so each
 * test picks a state by slot and leader alone. One test checks which buttons a row shows, one
 * follows the reinforce button into the march preparation, and one sends unlock requests and
 * answers them with errors. A null army stands for the wonder's garrison throughout. The player
 * under test has id 42.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "scene/extensions/CCTableViewCell.h"
#include "game/screens/worldmap/MarchTestSupport.h"
#include "model/army/TroopArmySlot.h"
#include "screens/worldmap/ArmySlotOptionPopupLayer.h"
#include "screens/worldmap/ArmySlotPopupLayer.h"
#include "screens/worldmap/ArmySlotTableView.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"

using namespace MapRecords;

namespace {

class ArmySlotPopupLayerTest : public MarchScreenTest
{
protected:
    void SetUp() override
    {
        MarchScreenTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the map would be entered on a half-built screen.
        if (HasFatalFailure()) return;
        enterPlainMap();
    }

    // A slot as the server sends it, added to the list.
    static void addSlot(CCArray* slots, bool unlocked, int64_t holder, int32_t size, const std::string& name = "")
    {
        TroopArmySlot* slot = TroopArmySlot::create();
        // The wire order is state, name, holder, size, which is not the order of this helper's
        // arguments. A holder of -1 means nobody has the slot.
        MISocketBuffer* buffer = Wire().i32(unlocked ? 1 : 0).str(name).i64(holder).i32(size).buffer();
        EXPECT_TRUE(slot->readFromBuffer(buffer));
        buffer->release();
        slots->addObject(slot);
        // The array holds its own reference, so this gives up the creator's and leaves the array
        // as owner.
        slot->release();
    }

    // A rally army whose march (order 77) is led by the player of the id.
    TroopArmy* rallyLedBy(int64_t leader)
    {
        March rally;
        rally.orderId = 77;
        rally.ownerId = leader;
        TroopArmy* made = army(armyRecord(0, 100, 0, march(rally)));
        // The test's hold has to be taken before the release below, or the returned pointer would
        // have nothing keeping it alive.
        keep(made);
        made->release();
        return made;
    }

    // False covers a hidden button, a missing button and a row the table has no cell for. A row
    // scrolled out of view would therefore pass as "not shown", which is why the lists stay short.
    static bool buttonShown(ArmySlotPopupLayer* popup, unsigned int row, int tag)
    {
        CCTableViewCell* cell = popup->getTable()->cellAtIndex(row);
        CCNode* button = cell != nullptr ? cell->getChildByTag(tag) : nullptr;
        return button != nullptr && button->isVisible();
    }
};

TEST_F(ArmySlotPopupLayerTest, TheButtonsFollowTheSlotAndWhoLeads)
{
    // Three rows a list, all in view.
    CCArray* others = keep(CCArray::create());
    addSlot(others, false, -1, 0);          // locked
    addSlot(others, true, -1, 0);           // open and empty
    addSlot(others, true, 7, 300, "Ally");  // another member's troops
    CCArray* mine = keep(CCArray::create());
    addSlot(mine, true, 42, 0, "Me");       // reserved for me
    addSlot(mine, true, 42, 200, "Me");     // mine, with my troops in it
    struct Case
    {
        const char* who;
        TroopArmy* army;
        CCArray* slots;
        // One entry a row, read without a bounds check, so both vectors must be as long as the
        // slot list.
        std::vector<bool> unlock;
        std::vector<bool> reinforce;
    };
    // A locked slot offers the unlock to members and the leader alike. Reinforcing needs an open
    // slot that is empty or the player's own, and a player who is not the leader: for a member,
    // the three rows of the first list give unlock, reinforce, nothing.
    const Case cases[] = {
        {"member", rallyLedBy(5), others, {true, false, false}, {false, true, false}},
        {"member", rallyLedBy(5), mine, {false, false}, {true, true}},
        {"leader", rallyLedBy(42), others, {true, false, false}, {false, false, false}},
        {"leader", rallyLedBy(42), mine, {false, false}, {false, false}},
        // The wonder's garrison has no rally to name in an unlock.
        {"garrison", nullptr, others, {false, false, false}, {false, true, false}},
        {"garrison", nullptr, mine, {false, false}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.slots->count()));
        auto* popup = showOnMap(ArmySlotPopupLayer::create(c.army, 300, 1000, c.slots));
        for (unsigned int row = 0; row < c.slots->count(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(buttonShown(popup, row, ArmySlotTableView::kUnlockTag), c.unlock[row]);
            EXPECT_EQ(buttonShown(popup, row, ArmySlotTableView::kReinforceTag), c.reinforce[row]);
        }
        EXPECT_TRUE(showsText(popup, text("size") + ":300/1000"));
        if (&c == &cases[0]) snapshot("army-slots");
        popup->onCloseButtonClicked();
        settle();
        settle();
    }
}

TEST_F(ArmySlotPopupLayerTest, ReinforceOpensTheMarchIntoTheRallyOrTheWonder)
{
    CCArray* slots = keep(CCArray::create());
    addSlot(slots, true, -1, 0);
    TroopArmy* rally = rallyLedBy(5);
    // The cast gives both list entries one type; a bare nullptr beside a pointer would not let the
    // list's type be deduced.
    for (TroopArmy* army : {rally, static_cast<TroopArmy*>(nullptr)}) {
        auto* popup = showOnMap(ArmySlotPopupLayer::create(army, 0, 1000, slots));
        CCNode* reinforce = popup->getTable()->cellAtIndex(0)->getChildByTag(ArmySlotTableView::kReinforceTag);
        tapButton(reinforce, "reinforce");
        settle();
        EXPECT_EQ(shownPopup<ArmySlotPopupLayer>(), nullptr);
        auto* prepare = shownPopup<AttackPreparePopupLayer>();
        ASSERT_NE(prepare, nullptr);
        EXPECT_EQ(prepare->getKind(), army != nullptr ? AttackPreparePopupLayer::kJoinRally
                                                      : AttackPreparePopupLayer::kGarrisonWonder);
        // The army is handed on as the march's target, so for the wonder this expects null.
        EXPECT_EQ(prepare->getTarget(), army);
        prepare->onCloseButtonClicked();
        // Gone before the next one opens.
        settle();
        settle();
    }
}

TEST_F(ArmySlotPopupLayerTest, UnlockSendsTheSlotAndSaysWhyItFailed)
{
    CCArray* slots = keep(CCArray::create());
    addSlot(slots, false, -1, 0);
    addSlot(slots, false, -1, 0);
    TroopArmy* rally = rallyLedBy(5);
    struct Case
    {
        const char* button;
        int32_t forSelf;
        int32_t error;
        std::string toast;
    };
    const Case cases[] = {
        {"for_self", 1, 20009, text("no_longer_in_alliance")},
        {"for_other", 0, 20010, text("rally_already_end_title")},
        {"for_self", 1, 20019, text("army_slot_already_unlocked")},
        {"for_self", 1, 20006, text("army_slot_cannot_unlock_for_leader")},
        {"for_other", 0, 20008, text("army_slot_exist_for_player")},
        {"for_self", 1, 20004, ""},
    };
    // One unlock item held, so that its price shows as paid.
    MISocketBuffer* items = Wire().i32(3000).i32(1).buffer();
    ASSERT_TRUE(Player::sharedPlayer()->readItemCount(items));
    items->release();
    auto* slotsPopup = showOnMap(ArmySlotPopupLayer::create(rally, 0, 1000, slots));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A toast left from the case before would be read as this one's, and the last case expects
        // none at all.
        removeToasts();
        // The second row is used so that the slot index in the request is 1 and can't be mistaken
        // for a default of 0.
        tapButton(slotsPopup->getTable()->cellAtIndex(1)->getChildByTag(ArmySlotTableView::kUnlockTag), "unlock");
        settle();
        auto* option = shownPopup<ArmySlotOptionPopupLayer>();
        ASSERT_NE(option, nullptr);
        const size_t before = server.frames().size();
        tapButton(option, c.button);
        const LoopbackServer::Frame request = frameAfter(before);
        // After the code and a zero come the rally leader (5), the march order (77), the slot's
        // index (1) and whether the slot is for the player himself.
        EXPECT_EQ(request.payload, Wire().i32(40321).i32(0).i64(5).i32(77).i32(1).i32(c.forSelf).bytes());
        // An already unlocked slot comes back with its state.
        fail(request, c.error, c.error == 20019 ? Wire().i32(1).str("").i64(-1).i32(0) : Wire());
        EXPECT_EQ(toastText(), c.toast);
        option->onCloseButtonClicked();
        settle();
    }
}

}  // namespace
