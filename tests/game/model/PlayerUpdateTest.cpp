/*
 * Feeds hand-built wire records to Player and NoticeGroup and checks the state they leave behind.
 * A property update is an id followed by a payload whose layout depends on that id; summaries and
 * the event status are read from the same kind of buffer. A notice group applies its updates and
 * boosts to the installed player while it is being read. Truncated updates and contact summaries
 * are refused whole, whereas a group that fails midway keeps the notices it has already applied.
 */
#include <gtest/gtest.h>

#include "core/CCArray.h"
#include "data/EffectData.h"
#include "game/data/DataTestSupport.h"
#include "support/AllocationCounter.h"
#include "model/Hero.h"
#include "game/model/ModelTestSupport.h"
#include "model/push/NoticeGroup.h"
#include "model/push/NoticeEffectData.h"
#include "model/push/NoticeResource.h"

namespace {

using PlayerUpdateTest = ModelTest;

// Every property a player carries that an update can set, as one comparable row.
std::vector<int64_t> snapshot(Player* p)
{
    // The update cases address these values by position, from 0 for gold to 24 for the lair badge
    // count. Inserting a value in the middle shifts the indices, so add new ones at the end.
    return {p->getGold(),           p->getStoredFood(),        p->getFoodStamp(),         p->getStoredSilver(),
            p->getSilverStamp(),    p->getStoredOre(),         p->getOreStamp(),          p->getStoredMilitia(),
            p->getMilitiaStamp(),   p->getStoredEnergy(),      p->getEnergyStamp(),       p->getBaseTroopSize(),
            p->getTroopSizeUpgrades(), p->getGearEssence(),    p->getRuneEssence(),       p->getPrestige(),
            p->getLairAttackTimes(), p->getHonor(),            p->getAllianceLoyalty(),   p->getUnreadMailCount(),
            p->getAllianceBadgeCount(), p->getAllianceHelpCount(), p->getAllianceId(),    p->getArmyBadgeCount(),
            p->getLairBadgeCount()};
}

TEST_F(PlayerUpdateTest, EachPropertyUpdateChangesExactlyItsProperty)
{
    struct Case
    {
        int32_t id;
        Wire value;
        std::vector<std::pair<size_t, int64_t>> changed;  // snapshot index, new value
    };
    // Updates of stored amounts also stamp the current time, so the comparison works only while
    // now() equals the clock the player reads.
    const int64_t t = now();
    // Energy is the one stamp that is not t: its record carries a second number that is subtracted
    // from the current time, so 120000 gives t - 120000.
    const Case cases[] = {
        {800000, Wire().i32(250), {{0, 250}}},
        {800001, Wire().i64(12000), {{1, 12000}, {2, t}}},
        {800002, Wire().i64(7), {{3, 7}, {4, t}}},
        {800003, Wire().i64(1LL << 40), {{5, 1LL << 40}, {6, t}}},
        {800004, Wire().i64(9), {{7, 9}, {8, t}}},
        {800006, Wire().i32(5).i64(120000), {{9, 5}, {10, t - 120000}}},
        {800011, Wire().i32(300).i32(2), {{11, 300}, {12, 2}}},
        {800012, Wire().i32(13), {{13, 13}}},
        {800020, Wire().i32(14), {{14, 14}}},
        {800021, Wire().i32(15), {{15, 15}}},
        {800022, Wire().i32(16), {{16, 16}}},
        {800023, Wire().i32(17), {{17, 17}}},
        {800100, Wire().i64(1LL << 33), {{18, 1LL << 33}}},
        {800501, Wire().i32(3), {{19, 3}}},
        {800502, Wire().i32(4), {{20, 4}}},
        {800505, Wire().i32(5), {{21, 5}}},
        {800506, Wire().i64(99), {{22, 99}}},
        {800507, Wire().i32(6), {{23, 6}}},
        {800508, Wire().i32(7), {{24, 7}}},
        {800504, Wire(), {}},  // named, but nothing to read
        {123, Wire(), {}},
    };
    Player* blank = Player::create();
    for (const Case& c : cases) {
        Player* player = Player::create();
        // The expectation starts from an untouched player and overrides just the listed indices,
        // so an update that also disturbs another property of the snapshot fails as well.
        std::vector<int64_t> expected = snapshot(player);
        for (const auto& [index, value] : c.changed) expected[index] = value;
        // A marker after the record shows that exactly the record was consumed.
        MISocketBuffer* buffer = Wire().i32(c.id).add(c.value).i32(0x5EED).buffer();
        // An id the player does not know, such as 123, is still returned and consumes nothing
        // beyond itself. The value -1 is what a record cut short gives.
        EXPECT_EQ(player->readPropertyUpdate(buffer), c.id);
        EXPECT_EQ(buffer->readInt32(), 0x5EED) << c.id;
        EXPECT_EQ(snapshot(player), expected) << c.id;

        // The same record cut anywhere changes nothing.
        const Wire whole = Wire().i32(c.id).add(c.value);
        // Cut 0 is an empty buffer and the last cut lacks one byte, so both a broken id and a
        // broken payload occur. For the two ids without payload, the cuts fall inside the id
        // alone.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            Player* fresh = Player::create();
            MISocketBuffer* cutBuffer = whole.buffer(cut);
            EXPECT_EQ(fresh->readPropertyUpdate(cutBuffer), -1) << c.id << " cut at " << cut;
            EXPECT_EQ(snapshot(fresh), snapshot(blank));
            cutBuffer->release();
            fresh->release();
        }
        buffer->release();
        player->release();
    }
    blank->release();
}

TEST_F(PlayerUpdateTest, ScalarFieldsAllocateNothing)
{
    // The 11 ids with a 32-bit value, the 6 with a 64-bit value, energy and troop size make the 19
    // updates read below. The final 8 and 1 belong to the event status, so the loop count must
    // change along with these lists.
    Wire updates;
    for (int32_t id : {800000, 800012, 800020, 800021, 800022, 800023, 800501, 800502, 800505, 800507, 800508})
        updates.i32(id).i32(7);
    for (int32_t id : {800001, 800002, 800003, 800004, 800100, 800506}) updates.i32(id).i64(7);
    updates.i32(800006).i32(1).i64(2).i32(800011).i32(1).i32(2).i32(8).i32(1);
    MISocketBuffer* buffer = updates.buffer();
    Player* player = Player::create();
    size_t allocations = 0;
    {
        // The buffer and the player exist before the counter does, so their own allocations are
        // not counted. The result is copied out because the counter ends with this block.
        AllocationCounter counter;
        for (int i = 0; i < 19; ++i) player->readPropertyUpdate(buffer);
        player->readEventStatus(buffer);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(buffer->getRemaining(), 0);
    EXPECT_EQ(player->getEventValue(), 8);
    player->release();
    buffer->release();
}

TEST_F(PlayerUpdateTest, SummariesFillFreshPlayers)
{
    Wire w;
    // The city's row comes before its column, so 10 becomes Y and 20 becomes X. The last three
    // numbers are the hero's id, level and captured flag.
    w.i64(42).i32(3).str("Ann").str("extra").i32(500).i32(10).i32(20).i32(8).i32(31).i32(1);
    w.str("Wolves").i64(7777).i64(-1);
    MISocketBuffer* buffer = w.buffer();
    Player* player = Player::create();
    ASSERT_TRUE(player->readMapPlayerSummary(buffer));
    EXPECT_EQ(player->getPlayerId(), 42);
    EXPECT_STREQ(player->getName()->getCString(), "Ann");
    EXPECT_STREQ(player->getExtraText()->getCString(), "extra");
    EXPECT_EQ(player->getGoldCharged(), 500);
    EXPECT_EQ(player->getCityY(), 10);
    EXPECT_EQ(player->getCityX(), 20);
    EXPECT_EQ(player->getHero()->getId(), 8);
    EXPECT_EQ(player->getHero()->getLevel(), 31);
    EXPECT_TRUE(player->getHero()->isCaptured());
    EXPECT_EQ(player->getHero()->getSkills()->count(), 0u);
    EXPECT_STREQ(player->getAllianceName()->getCString(), "Wolves");
    EXPECT_EQ(player->getPower(), 7777);
    EXPECT_EQ(player->getAttackCooldownEndTime(), now());  // -1: may be attacked now
    player->release();
    buffer->release();

    // Every cut of a contact summary gives no player.
    Wire contact;
    // A contact summary stops after one 64-bit number, where the map summary has two. Its reader
    // creates the player itself, so a failure shows as null instead of false.
    contact.i64(42).i32(3).str("Ann").str("").i32(0).i32(1).i32(2).i32(3).i32(4).i32(2).str("A").i64(5);
    for (size_t cut = 0; cut < contact.size(); ++cut) {
        MISocketBuffer* cutBuffer = contact.buffer(cut);
        EXPECT_EQ(Player::createContactSummary(cutBuffer), nullptr) << cut;
        cutBuffer->release();
    }
}

TEST_F(PlayerUpdateTest, NoticesApplyInWireOrder)
{
    Player* player = installPlayer();
    Wire group;
    group.i32(3);
    group.i32(0).i64(500).i32(800001).i64(12000);           // food notice
    group.i32(3).i32(30).i32(200).i32(0).i64(60000);        // food boost
    group.i32(3).i32(30).i32(350).i32(0).i64(90000);        // replaces it
    MISocketBuffer* buffer = group.buffer();
    auto* notices = new NoticeGroup();
    ASSERT_TRUE(notices->readFromBuffer(buffer));
    buffer->release();
    ASSERT_EQ(notices->getNotices()->count(), 3u);
    auto* food = dynamic_cast<NoticeResource*>(notices->getNotice(0));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getDelta(), 500);
    EXPECT_EQ(food->getPropertyId(), 800001);
    // The stored food becomes the 12000 of the embedded update; the delta of 500 is kept in the
    // notice and not added on top.
    EXPECT_EQ(player->getStoredFood(), 12000);
    EXPECT_EQ(player->getFoodStamp(), now());
    EXPECT_EQ(player->getBoosts()->count(), 1u);
    EXPECT_EQ(player->getBoost(30)->getParam(), 350);
    // The player's boost and the last notice's effect are the same object, not two equal ones.
    // Boosts are keyed by id, so 350 took the place of 200 and the count stayed at 1.
    EXPECT_EQ(player->getBoost(30), static_cast<NoticeEffectData*>(notices->getNotice(2))->getEffectData());
    EXPECT_EQ(notices->getNotice(3), nullptr);
    notices->release();
}

TEST_F(PlayerUpdateTest, AnUnknownNoticeStopsTheGroup)
{
    Player* player = installPlayer();
    Wire group;
    group.i32(3);
    group.i32(0).i64(1).i32(800000).i32(70);   // applied before the fault
    group.i32(9).i32(0).i32(0);                 // no such notice
    group.i32(0).i64(1).i32(800000).i32(90);    // never read
    MISocketBuffer* buffer = group.buffer();
    auto* notices = new NoticeGroup();
    {
        CapturedLog log;
        EXPECT_FALSE(notices->readFromBuffer(buffer));
        EXPECT_NE(log.take().find("unknown notice type 9"), std::string::npos);
    }
    buffer->release();
    notices->release();
    // A failing group is not rolled back: the 70 from the first notice stays, and the 90 behind
    // the unknown type never arrives.
    EXPECT_EQ(player->getGold(), 70);

    // A count the bytes cannot hold reads nothing.
    buffer = Wire().i32(1 << 28).i32(0).i64(1).i32(800000).i32(5).buffer();
    notices = new NoticeGroup();
    EXPECT_FALSE(notices->readFromBuffer(buffer));
    notices->release();
    buffer->release();
    // The one notice present is complete and would have set 5. Gold still at 70 shows that the
    // count is refused before the first notice is applied.
    EXPECT_EQ(player->getGold(), 70);
}

}  // namespace
