/*
 * Builds order records byte by byte and checks what the readers make of them: the class picked by
 * the type number, the texts, the clocks and the effects on the current player. Full, completed
 * and help request records each have their own layout. Completed training and marches also change
 * the player's troops or items, so the tests look at the player as well as at the order, and a cut
 * record must leave both untouched. Times are milliseconds on a manual clock that moves only when
 * a test advances it, which makes exact remaining times possible.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"
#include "data/city/Research.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopData.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "model/army/TroopArmy.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderBuilding.h"
#include "model/orders/PendingOrderResearch.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "model/orders/PendingOrderTroopTrain.h"

namespace {

// Five minutes in milliseconds. The limit itself still counts as free, so the cases below use this
// value and the one just above it.
constexpr int64_t kFreeTime = 300000;  // the sample's free speed-up time

// The default place is the home city a returning march heads for, so a finished march is expected
// at x 2, y 1. Changing the defaults moves the expected positions and return angles with them.
Wire summary(int64_t id, const std::string& name, int32_t row = 1, int32_t column = 2)
{
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(row).i32(column).i32(0).i32(0).i32(0);
}

// Full record of a plain order: type, id, remaining, duration, help flag, subject id, number.
Wire plain(int32_t type, int32_t orderId, int64_t remaining, int32_t subject, int32_t number, int32_t helpFlag = 0)
{
    // The duration is fixed at 600000, so the remaining time also sets the elapsed one: 5000 left
    // means 595000 elapsed.
    return Wire().i32(type).i32(orderId).i64(remaining).i64(600000).i32(helpFlag).i32(subject).i32(number);
}

// Full record of a march from (column 10, row 20) to (column 14, row 23), owner city (column 2,
// row 1); the durations are rally 1000, move 2000, stay 3000, return 4000.
Wire march(int32_t kind, int64_t elapsed, int32_t stage = 2, int32_t targetRow = 23, int32_t targetColumn = 14,
           bool withType = true)
{
    Wire w;
    // createFromBuffer needs the type number to choose a class. readFromBuffer fills an order
    // whose class is already settled, so its record starts at the order id.
    if (withType) w.i32(3);
    // The four legs add up to the duration of 10000, and the elapsed time decides the leg: rally
    // below 1000, move from 1000, stay from 3000, return from 6000. An elapsed time of 4000 is
    // written as 6000 remaining and lands in the stay.
    w.i32(77).i64(10000 - elapsed).i64(10000).i32(0);
    // Places are written row first, while x is the column, so 20 followed by 10 becomes x 10, y
    // 20.
    w.i32(kind).i32(20).i32(10).i32(targetRow).i32(targetColumn);
    // After the stage come the load, 55, and the troop id, 1. A troop id of -1 would give a march
    // without a troop.
    w.i64(1000).i64(2000).i64(3000).i64(4000).i32(stage).i64(55).i32(1);
    return w.add(summary(9, "Marcher"));
}

std::string text(CCString* s)
{
    // A null text becomes a visible marker, so a comparison fails with a readable message instead
    // of crashing.
    return s != nullptr ? s->getCString() : "<null>";
}

class PendingOrderTest : public ModelTest
{
protected:
    PendingOrderTest()
    {
        // The sample data is a member and therefore ready before this body runs; the player and
        // its troops are set up on top of it.
        EXPECT_FALSE(data.failed);
        player = installPlayer();
        // The same id as in summary(9, ...), which is what makes a completed march count as the
        // current player's own.
        player->setPlayerId(9);
        // Swordsman (1): 40 ready; knight (2): 7 ready.
        MISocketBuffer* troops = Wire().i32(2).i32(1).i32(40).i32(3).i32(0).i32(2).i32(7).i32(0).i32(0).buffer();
        EXPECT_TRUE(player->readTroops(troops));
        troops->release();
    }

    // Reads at most cut bytes with the given reader. Only a successful read must have used up the
    // buffer, since a failed one may stop anywhere. The buffer is gone before the order is looked
    // at, and the caller releases the order.
    static PendingOrder* read(const Wire& wire, PendingOrder* (*reader)(MISocketBuffer*), size_t cut = SIZE_MAX)
    {
        MISocketBuffer* buffer = wire.buffer(cut);
        PendingOrder* order = reader(buffer);
        if (order != nullptr) {
            EXPECT_EQ(buffer->getRemaining(), 0);
        }
        buffer->release();
        return order;
    }
    int32_t troopCount(int32_t id) const
    {
        // Gives -1 when the player has no record of the troop, which keeps that case apart from a
        // record with a count of 0.
        TroopData* held = player->getTroopData(id);
        return held != nullptr ? held->getCount() : -1;
    }

    SampleGameData data;
    Player* player = nullptr;
};

TEST_F(PendingOrderTest, CompletedRecordsOfBuildingsAndResearchesNameTheLevelReached)
{
    // Completed records leave out the times and hold type, order id, subject id and level. Subject
    // id 0 is a real building here, the Stronghold, and must not be taken for a lack of one.
    PendingOrder* building = read(Wire().i32(0).i32(31).i32(0).i32(4), &PendingOrder::createCompletedFromBuffer);
    auto* b = dynamic_cast<PendingOrderBuilding*>(building);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getOrderId(), 31);
    ASSERT_NE(b->getSubject(), nullptr);
    EXPECT_EQ(b->getSubject()->getId(), 0);
    EXPECT_EQ(b->getNumber(), 4);
    EXPECT_EQ(text(b->getCompleteText()), std::string("Stronghold") + getString("build_complete"));
    building->release();

    PendingOrder* research = read(Wire().i32(1).i32(32).i32(101).i32(2), &PendingOrder::createCompletedFromBuffer);
    auto* r = dynamic_cast<PendingOrderResearch*>(research);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->getSubject(), nullptr);
    EXPECT_EQ(r->getSubject()->getId(), 101);
    EXPECT_EQ(r->getNumber(), 2);
    EXPECT_EQ(text(r->getCompleteText()), std::string("Drill") + getString("research_complete"));
    research->release();
}

TEST_F(PendingOrderTest, CompletedTrainingSetsTheHeldTroopCountAfterFoldingTheResources)
{
    player->setFarmerCount(3);
    const int64_t foodStamp = player->getFoodStamp();
    // Time has to pass before the record arrives, so that there is something to fold and the food
    // stamp can be seen to change.
    advanceMillis(60000);
    // The 65 is the new total and the 25 at the end the number trained: 40 + 25 = 65. The total
    // replaces the held count, as adding it would give 105. The wounded count stays at 3, although
    // the record carries two nines.
    PendingOrder* order = read(Wire().i32(2).i32(33).i32(1).i32(65).i32(9).i32(9).i32(25), &PendingOrder::createCompletedFromBuffer);
    auto* training = dynamic_cast<PendingOrderTroopTrain*>(order);
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(troopCount(1), 65);
    EXPECT_EQ(player->getTroopData(1)->getWoundedCount(), 3);
    EXPECT_NE(player->getFoodStamp(), foodStamp);
    ASSERT_NE(training->getSubject(), nullptr);
    EXPECT_EQ(training->getSubject()->getId(), 1);
    EXPECT_EQ(training->getNumber(), 25);
    EXPECT_EQ(text(training->getCompleteText()), std::string("25 Swordsman") + getString("trap_build_complete"));
    order->release();

    // A troop the player holds no record of changes nothing.
    order = read(Wire().i32(2).i32(34).i32(3).i32(5).i32(0).i32(0).i32(5), &PendingOrder::createCompletedFromBuffer);
    // The order itself is still created; only the update of the player is skipped.
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(player->getTroopData(3), nullptr);
    order->release();
}

TEST_F(PendingOrderTest, CompletedMarchReturnsItsTroopsToTheirOwnerAndAppliesTheNotices)
{
    // The current player's own march: the knights come home, one item notice.
    Wire own = Wire().i32(3).i32(35).i32(0).add(summary(9, "Me")).i32(1).i32(2).i32(12).i32(0).i32(0);
    // One notice of four numbers, whose last two are the item id and its new count. The troop
    // count is likewise a total, so the knights go from 7 to 12 and not to 19.
    own.i32(1).i32(1).i32(5).i32(100).i32(6);
    PendingOrder* order = read(own, &PendingOrder::createCompletedFromBuffer);
    auto* march = dynamic_cast<PendingOrderTroopMarch*>(order);
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->getMarchKind(), 0);
    EXPECT_EQ(troopCount(2), 12);
    EXPECT_EQ(player->getItemCount(100), 6);
    EXPECT_EQ(text(march->getCompleteText()), getString("harvest_end"));
    order->release();

    // Another player's march: the troops go to that player's summary.
    Wire other = Wire().i32(3).i32(36).i32(4).add(summary(44, "Ally")).i32(1).i32(2).i32(3).i32(0).i32(0).i32(0);
    order = read(other, &PendingOrder::createCompletedFromBuffer);
    march = dynamic_cast<PendingOrderTroopMarch*>(order);
    ASSERT_NE(march, nullptr);
    // Owner 44 is not the current player, so the count set by the first march stays and the 3
    // knights show up in the owner's summary instead.
    EXPECT_EQ(troopCount(2), 12);
    ASSERT_NE(march->getOwner(), nullptr);
    ASSERT_NE(march->getOwner()->getTroopData(2), nullptr);
    EXPECT_EQ(march->getOwner()->getTroopData(2)->getCount(), 3);
    order->release();
}

TEST_F(PendingOrderTest, HelpRequestsCarryTheRequesterTheCountsAndThePlainSubject)
{
    // A help request puts the requester before the help count and limit, and the subject and level
    // come last. It has no times, so the help text ends with the level.
    PendingOrder* order = read(Wire().i32(0).i32(40).add(summary(12, "Asker")).i32(2).i32(5).i32(0).i32(6),
                               &PendingOrder::createHelpRequestFromBuffer);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getOrderId(), 40);
    ASSERT_NE(order->getRequester(), nullptr);
    EXPECT_EQ(text(order->getRequester()->getName()), "Asker");
    EXPECT_EQ(order->getHelpCount(), 2);
    EXPECT_EQ(order->getHelpLimit(), 5);
    EXPECT_EQ(text(order->getHelpText()), "Stronghold Lv6");
    order->release();

    // Training and marches carry nothing after the counts.
    order = read(Wire().i32(2).i32(41).add(summary(13, "Trainer")).i32(0).i32(3), &PendingOrder::createHelpRequestFromBuffer);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getHelpLimit(), 3);
    order->release();
    order = read(Wire().i32(3).i32(42).add(summary(14, "Marcher")).i32(1).i32(1), &PendingOrder::createHelpRequestFromBuffer);
    ASSERT_NE(dynamic_cast<PendingOrderTroopMarch*>(order), nullptr);
    EXPECT_EQ(text(order->getHelpText()), "");
    order->release();
}

TEST_F(PendingOrderTest, CutRecordsAndUnknownTypesChangeNothing)
{
    // The completed records carry numbers that differ from the fixture's, 99 and 50 troops and 8
    // items against 40, 7 and 0, so a change applied too early would show.
    struct Case {
        const char* name;
        Wire wire;
        PendingOrder* (*reader)(MISocketBuffer*);
    } cases[] = {
        {"full building", plain(0, 1, 5000, 0, 3), &PendingOrder::createFromBuffer},
        {"full march", march(0, 500), &PendingOrder::createFromBuffer},
        {"completed research", Wire().i32(1).i32(2).i32(101).i32(2), &PendingOrder::createCompletedFromBuffer},
        {"completed training", Wire().i32(2).i32(3).i32(1).i32(99).i32(0).i32(0).i32(59),
         &PendingOrder::createCompletedFromBuffer},
        {"completed march",
         Wire().i32(3).i32(4).i32(0).add(summary(9, "Me")).i32(1).i32(2).i32(50).i32(0).i32(0).i32(1).i32(1).i32(5).i32(100).i32(8),
         &PendingOrder::createCompletedFromBuffer},
        {"help request", Wire().i32(1).i32(5).add(summary(12, "Asker")).i32(2).i32(5).i32(101).i32(1),
         &PendingOrder::createHelpRequestFromBuffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Covers each proper prefix. In the completed march the troops come before the notices, so
        // a cut within the notices proves that the troops are held back until the whole record has
        // been read.
        for (size_t cut = 0; cut < c.wire.size(); ++cut) {
            PendingOrder* order = read(c.wire, c.reader, cut);
            EXPECT_EQ(order, nullptr) << cut;
            if (order != nullptr) order->release();
            EXPECT_EQ(troopCount(1), 40);
            EXPECT_EQ(troopCount(2), 7);
            EXPECT_EQ(player->getItemCount(100), 0);
        }
    }

    // A type outside the table, and lists that cannot fit their message.
    Wire hostile[] = {
        Wire().i32(4).i32(1).i64(0).i64(0).i32(0).i32(0).i32(0),
        Wire().i32(-1).i32(1).i32(0).i32(0),
        Wire().i32(3).i32(4).i32(0).add(summary(9, "Me")).i32(0x7fffffff).i32(2).i32(50).i32(0).i32(0).i32(0),
        Wire().i32(3).i32(4).i32(0).add(summary(9, "Me")).i32(1).i32(2).i32(50).i32(0).i32(0).i32(0x7fffffff),
    };
    // A count of 0x7fffffff troops at 16 bytes each would need about 34 billion bytes, so such a
    // list has to be refused. In the last record the troop list is sound and only the notice count
    // is too large, yet the knights must stay at 7.
    for (const Wire& wire : hostile) {
        EXPECT_EQ(read(wire, &PendingOrder::createCompletedFromBuffer), nullptr);
        EXPECT_EQ(troopCount(2), 7);
    }
}

TEST_F(PendingOrderTest, ReadingIntoAHeldOrderIsWholeOrNothing)
{
    PendingOrder* held = read(march(2, 500), &PendingOrder::createFromBuffer);
    auto* heldMarch = dynamic_cast<PendingOrderTroopMarch*>(held);
    ASSERT_NE(heldMarch, nullptr);
    // Set by hand so the end of the test can tell whether reading an update overwrites it.
    heldMarch->setShownPhase(0);
    // Differs from the held march in kind, target, stage and elapsed time, and leaves out the type
    // number as readFromBuffer expects.
    const Wire update = march(4, 2500, 1, 30, 31, false);
    // The same order takes all the cut reads in turn, so a field that slipped through in one of
    // them would still be noticed in the next. Kind and target lie well before the end of the
    // record, so most cuts would expose a reader that writes fields directly.
    for (size_t cut = 0; cut < update.size(); ++cut) {
        MISocketBuffer* buffer = update.buffer(cut);
        EXPECT_FALSE(held->readFromBuffer(buffer));
        buffer->release();
        EXPECT_EQ(heldMarch->getMarchKind(), 2);
        EXPECT_EQ(heldMarch->getTargetY(), 23);
    }
    MISocketBuffer* buffer = update.buffer();
    EXPECT_TRUE(held->readFromBuffer(buffer));
    buffer->release();
    EXPECT_EQ(heldMarch->getMarchKind(), 4);
    EXPECT_EQ(heldMarch->getTargetX(), 31);
    // An elapsed time of 2500 lies between 1000 and 3000, in the move leg, which is phase 1.
    EXPECT_EQ(heldMarch->getLastPhase(), 1);
    // What the map drew stays with the held order.
    EXPECT_EQ(heldMarch->getShownPhase(), 0);
    held->release();
}

TEST_F(PendingOrderTest, CloneCopiesEveryFieldAndCopyFromRefusesAnotherClass)
{
    PendingOrder* original = read(march(5, 2500), &PendingOrder::createFromBuffer);
    auto* source = dynamic_cast<PendingOrderTroopMarch*>(original);
    ASSERT_NE(source, nullptr);
    // These three are not part of the record as built here, so they get values a newly made march
    // would not be expected to have; a copy that dropped them would then fail.
    source->setHelpAsked(true);
    source->setHelpCount(2);
    source->setRoutePhase(1);
    PendingOrder* copy = PendingOrder::clone(original);
    auto* m = dynamic_cast<PendingOrderTroopMarch*>(copy);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getOrderId(), 77);
    EXPECT_EQ(m->getEndTime(), source->getEndTime());
    EXPECT_EQ(m->getDuration(), 10000);
    EXPECT_TRUE(m->isHelpAsked());
    EXPECT_EQ(m->getHelpCount(), 2);
    // Owner and troop are compared by pointer: the copy refers to the same objects and does not
    // duplicate them.
    EXPECT_EQ(m->getOwner(), source->getOwner());
    EXPECT_EQ(m->getTroop(), source->getTroop());
    EXPECT_EQ(m->getMarchKind(), 5);
    EXPECT_EQ(m->getSourceX(), 10);
    EXPECT_EQ(m->getSourceY(), 20);
    EXPECT_EQ(m->getTargetX(), 14);
    EXPECT_EQ(m->getTargetY(), 23);
    EXPECT_EQ(m->getReturnDuration(), 4000);
    EXPECT_EQ(m->getStage(), 2);
    EXPECT_EQ(m->getLoad(), 55);
    EXPECT_EQ(m->getLastPhase(), 1);
    EXPECT_EQ(m->getRoutePhase(), 1);

    PendingOrder* building = read(plain(0, 8, 5000, 0, 3), &PendingOrder::createFromBuffer);
    ASSERT_NE(building, nullptr);
    // The classes differ, so nothing may be taken over: the march keeps id 77 and type 3 instead
    // of getting 8 and 0.
    copy->copyFrom(building);
    EXPECT_EQ(copy->getOrderId(), 77);
    EXPECT_EQ(copy->getType(), 3);
    PendingOrder* buildingCopy = PendingOrder::clone(building);
    ASSERT_NE(dynamic_cast<PendingOrderBuilding*>(buildingCopy), nullptr);
    EXPECT_EQ(static_cast<PendingOrderBuilding*>(buildingCopy)->getSubject(), static_cast<PendingOrderBuilding*>(building)->getSubject());
    EXPECT_EQ(static_cast<PendingOrderBuilding*>(buildingCopy)->getNumber(), 3);
    // A clone carries its own reference, so each of the four orders is released separately.
    buildingCopy->release();
    building->release();
    copy->release();
    original->release();
}

TEST_F(PendingOrderTest, FreeFinishAndHelpFollowTheKindTheAllianceAndTheFreeTime)
{
    // Buildings and research can be finished free once the time left is at or below the limit, and
    // help can be asked for only above it, in an alliance and if not asked before. Only a help
    // flag of exactly 1 means asked. Training is never free here, even with 10 milliseconds left.
    // The last two columns are not opposites: a staying march has false in both.
    struct Case {
        const char* name;
        Wire wire;
        int64_t allianceId;
        bool free;
        bool ask;
        bool cannotAsk;
    } cases[] = {
        {"building above the free time", plain(0, 1, kFreeTime + 1, 0, 3), 5, false, true, false},
        {"building at the free time", plain(0, 1, kFreeTime, 0, 3), 5, true, false, true},
        {"building without alliance", plain(0, 1, kFreeTime + 1, 0, 3), -1, false, false, true},
        {"building already asked", plain(0, 1, kFreeTime + 1, 0, 3, 1), 5, false, false, true},
        {"help flag other than 1", plain(0, 1, kFreeTime + 1, 0, 3, 2), 5, false, true, false},
        {"research", plain(1, 1, kFreeTime + 1, 101, 3), 5, false, true, false},
        {"training", plain(2, 1, 10, 1, 3), 5, false, false, true},
        {"march moving", march(0, 1500), 5, false, false, true},
        {"march staying", march(0, 4000), 5, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player is shared by all cases, so the alliance is set anew for each one; -1 means
        // none.
        player->setAllianceId(c.allianceId);
        PendingOrder* order = read(c.wire, &PendingOrder::createFromBuffer);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->canFinishFree(), c.free);
        EXPECT_EQ(order->canAskForHelp(), c.ask);
        EXPECT_EQ(order->cannotAskForHelp(), c.cannotAsk);
        order->release();
    }
}

TEST_F(PendingOrderTest, PlainOrderTextsNameTheSubjectAndTheTimeLeft)
{
    // 3723000 is 1 hour, 2 minutes and 3 seconds. The title ends with the time left, unlike the
    // help text.
    PendingOrder* building = read(plain(0, 1, 3723000, 0, 3), &PendingOrder::createFromBuffer);
    EXPECT_EQ(text(building->getTitle()), "Stronghold Lv3 01:02:03");
    building->release();
    // For troops the number stands before the name in the title but after it in the help text.
    PendingOrder* training = read(plain(2, 1, 61000, 1, 25), &PendingOrder::createFromBuffer);
    EXPECT_EQ(text(training->getTitle()), "25 Swordsman 00:01:01");
    EXPECT_EQ(text(training->getHelpText()), "Swordsman 25");
    training->release();
    // An id the tables do not hold leaves only the level.
    PendingOrder* unknown = read(plain(1, 1, 0, 999999, 2), &PendingOrder::createFromBuffer);
    EXPECT_EQ(text(unknown->getName()), "Lv2");
    EXPECT_EQ(unknown->getRemainingTime(), 0);
    // Elapsed is the duration minus the remaining time, so with nothing left it equals the full
    // 600000.
    EXPECT_EQ(unknown->getElapsedTime(), 600000);
    unknown->release();
}

TEST_F(PendingOrderTest, MarchNamesAndTimesFollowThePhase)
{
    const std::string moveTo = getString("move_to");
    const std::string rally = getString("rally");
    const std::string wonder = getString("wonder");
    // The time shown belongs to the current leg, not to the whole march, and is cut to full
    // seconds: at 1500 elapsed the move has 1500 left and shows 00:00:01, at 400 the rally has 600
    // left and shows 00:00:00. During the stay the text also depends on kind and stage, with
    // question marks for kind 0 in stage 1. Kind 6 is named as returning even in its first leg.
    struct Case {
        int32_t kind;
        int64_t elapsed;
        int32_t stage;
        int32_t targetRow;
        std::string name;
        std::string time;
    } cases[] = {
        {2, 400, 2, 23, rally + "(14,23)", "00:00:00"},
        {2, 1500, 2, 23, moveTo + "(14,23)", "00:00:01"},
        {9, 1500, 2, -1, moveTo + "(" + wonder + ")", "00:00:01"},
        {9, 400, 2, -1, rally + "(" + wonder + ")", "00:00:00"},
        {0, 4000, 1, 23, getString("harvesting"), "??:??:??"},
        {5, 4000, 1, 23, getString("waiting"), ""},
        {0, 4000, 2, 23, getString("harvesting"), "00:00:02"},
        {5, 4000, 2, 23, "", ""},
        {2, 7000, 2, 23, getString("return_to_city"), "00:00:03"},
        {6, 400, 2, 23, getString("return_to_city"), "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A target row of -1 stands for the Wonder, and the column is then set to -1 as well.
        PendingOrder* order = read(march(c.kind, c.elapsed, c.stage, c.targetRow, c.targetRow == -1 ? -1 : 14),
                                   &PendingOrder::createFromBuffer);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(text(order->getName()), c.name);
        EXPECT_EQ(text(order->getRemainingTimeText()), c.time);
        order->release();
    }
    // The sample's texts read as words: the blank before the target is the text's own.
    const std::pair<int64_t, const char*> legs[] = {{400, "Rallying(14,23)"}, {1500, "Marching to (14,23)"}};
    for (const auto& [elapsed, name] : legs) {
        PendingOrder* order = read(march(2, elapsed, 2, 23, 14), &PendingOrder::createFromBuffer);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(text(order->getName()), name);
        order->release();
    }
}

TEST_F(PendingOrderTest, MarchLegClocksPositionAndHeading)
{
    // Positions run in a straight line within a leg. At 2000 half the move is done, giving (12,
    // 21.5) between (10, 20) and (14, 23). The return goes to the owner's city and not back to the
    // start, so at 8000 the march is at (8, 12), halfway between (14, 23) and (2, 1). Headings are
    // in degrees: a move of 4 columns and 3 rows gives 36.87, and the staying march already faces
    // home. Once finished, both return times are 0.
    struct Case {
        int64_t elapsed;
        int32_t phase;
        int64_t rallyLeft, moveDone, moveLeft, stayDone, stayLeft, returnDone, returnLeft;
        float x, y;
        float angle;
    } cases[] = {
        {400, 0, 600, 0, 2000, 0, 3000, 0, 4000, 10, 20, 36.8699f},
        {2000, 1, 0, 1000, 1000, 0, 3000, 0, 4000, 12, 21.5f, 36.8699f},
        {4500, 3, 0, 2000, 0, 1500, 1500, 0, 4000, 14, 23, -118.61046f},
        {8000, 4, 0, 2000, 0, 3000, 0, 2000, 2000, 8, 12, -118.61046f},
        {10000, 5, 0, 2000, 0, 3000, 0, 0, 0, 2, 1, -118.61046f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        PendingOrder* order = read(march(0, c.elapsed), &PendingOrder::createFromBuffer);
        auto* m = dynamic_cast<PendingOrderTroopMarch*>(order);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getPhase(), c.phase);
        EXPECT_EQ(m->getRallyRemainingTime(), c.rallyLeft);
        EXPECT_EQ(m->getMoveElapsedTime(), c.moveDone);
        EXPECT_EQ(m->getMoveRemainingTime(), c.moveLeft);
        EXPECT_EQ(m->getStayElapsedTime(), c.stayDone);
        EXPECT_EQ(m->getStayRemainingTime(), c.stayLeft);
        EXPECT_EQ(m->getReturnElapsedTime(), c.returnDone);
        EXPECT_EQ(m->getReturnRemainingTime(), c.returnLeft);
        EXPECT_FLOAT_EQ(m->getCurrentPosition().x, c.x);
        EXPECT_FLOAT_EQ(m->getCurrentPosition().y, c.y);
        EXPECT_FLOAT_EQ(m->getDirectionAngle(1.0f), c.angle);
        order->release();
    }

    // A zero-length move is at its target at once; a zero-length return at home.
    Wire instant;
    // Rally and stay take 1000 each, move and return 0, while the order as a whole lasts 5000.
    // Troop id -1 leaves the march without a troop, and the icon name is then the scout pattern.
    instant.i32(3).i32(1).i64(5000).i64(5000).i32(0).i32(0).i32(20).i32(10).i32(23).i32(14);
    instant.i64(1000).i64(0).i64(1000).i64(0).i32(2).i64(0).i32(-1).add(summary(9, "Me"));
    PendingOrder* order = read(instant, &PendingOrder::createFromBuffer);
    auto* m = dynamic_cast<PendingOrderTroopMarch*>(order);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getTroop(), nullptr);
    EXPECT_EQ(text(m->getTroopIconName()), "scout_march_%d.png");
    // Lands exactly on the end of the rally. The end of a leg belongs to the next one and the
    // empty move is skipped, so the phase goes from 0 to 3 and the position must come out without
    // dividing by the leg's zero length.
    advanceMillis(1000);
    EXPECT_EQ(m->getPhase(), 3);
    EXPECT_FLOAT_EQ(m->getCurrentPosition().x, 14);
    advanceMillis(1000);
    // The legs are over after 2000, so the march counts as finished although 3000 of the order's
    // own time remain.
    EXPECT_EQ(m->getPhase(), 5);
    EXPECT_FLOAT_EQ(m->getCurrentPosition().y, 1);
    order->release();
}

TEST_F(PendingOrderTest, MarchingArmyShowsTheMarchTitleAndPosition)
{
    // An army record with a full march record, type number included, nested at its end.
    Wire wire = Wire().i32(5).i32(5).i32(0).add(march(2, 2000));
    TroopArmy* army = TroopArmy::create();
    MISocketBuffer* buffer = wire.buffer();
    ASSERT_TRUE(army->readFromBuffer(buffer));
    buffer->release();
    // At 2000 elapsed the move has 1000 left, hence one second, and the march is halfway between
    // rows 20 and 23. The location text joins the march's name and its remaining time with a
    // blank.
    EXPECT_EQ(text(army->getLocationText()), std::string(getString("move_to")) + "(14,23) 00:00:01");
    EXPECT_FLOAT_EQ(army->getPosition().y, 21.5f);
    army->release();
}

}  // namespace
