/*
 * Builds wire records for armies, slots, march units, fight reports and scout reports, and checks
 * what the model makes of them. The small builder functions nest: a march, camp, city or battle
 * side embeds a player summary, and an army record embeds a march or a place chosen by its kind.
 * The fixture loads strings, game data and troops first, because texts and troop lookups need
 * them. Most reads are also repeated on shortened records, which must be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "model/army/TroopMarchUnit.h"
#include "model/mail/CombatArmyResult.h"
#include "model/mail/CombatResult.h"
#include "model/mail/ReconResult.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "model/rewards/RewardResource.h"

namespace {

// This player record ends after six 32-bit numbers following the texts. It has no alliance name
// and none of the 64-bit fields that close the map summary in PlayerUpdateTest.
Wire summary(int64_t id, const std::string& name)
{
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0);
}

// A march of the given kind, moving out (elapsed 500 ms of a 1 s move).
Wire march(int32_t kind, int32_t orderId, int64_t ownerId)
{
    // Halfway along the move from row 0, column 0 to row 8, column 9 gives y 4 and x 4.5, the
    // position the army cases expect. The last number before the owner is the troop id, 1.
    Wire wire;
    wire.i32(3).i32(orderId).i64(1500).i64(2000).i32(0);
    wire.i32(kind).i32(0).i32(0).i32(8).i32(9);
    wire.i64(0).i64(1000).i64(0).i64(1000).i32(0).i64(0).i32(1);
    return wire.add(summary(ownerId, "Marcher"));
}

Wire camp(int32_t row, int32_t column)
{
    // The leading 3 is the map item type, as 0 is for a city. Row precedes column, so camp(12, 34)
    // is shown as X:34, Y:12.
    return Wire().i32(3).i32(row).i32(column).i32(1).add(summary(5, "Camper")).i32(0);
}
Wire city(int32_t row, int32_t column)
{
    return Wire().i32(0).i32(row).i32(column).i32(1).add(summary(6, "Keeper")).i64(0).i64(0);
}

// A battle side: flag, player, side value, the 20 values 1..20 times a factor, experience.
Wire side(int64_t playerId, int32_t factor, int32_t loyalty, int64_t exp)
{
    Wire wire;
    wire.i32(1).add(summary(playerId, "Side")).i64(99);
    // The loop writes 19 scaled values, and the loyalty follows them unscaled as the twentieth.
    // With factor 2 the 17th value is 34.
    for (int32_t i = 1; i < 20; ++i) wire.i32(i * factor);
    return wire.i32(loyalty).i64(exp);
}

class TroopArmyTest : public ModelTest
{
protected:
    // Members are constructed before this body runs, so the sample bundle is already in place when
    // the three loads read from it.
    TroopArmyTest()
    {
        StringResCache::sharedStringResCache()->load();
        GameData::sharedGameData()->load();
        TroopCache::sharedTroopCache()->load();
    }
    // The caches are purged in the reverse of their loading order, while the bundle still exists,
    // because members are destroyed after this body.
    ~TroopArmyTest() override
    {
        TroopCache::purgeSharedTroopCache();
        GameData::purgeSharedGameData();
        StringResCache::purgeSharedStringResCache();
    }

    // The caller owns the returned army and must release it. The checks are EXPECT and not ASSERT,
    // since ASSERT returns without a value and cannot be used in a function that returns one.
    static TroopArmy* readArmy(const Wire& wire, bool withOwner = false)
    {
        TroopArmy* army = TroopArmy::create();
        MISocketBuffer* buffer = wire.buffer();
        EXPECT_TRUE(withOwner ? army->readWithOwner(buffer) : army->readFromBuffer(buffer));
        EXPECT_EQ(buffer->getRemaining(), 0);
        buffer->release();
        return army;
    }

    SampleBundle bundle;
};

TEST_F(TroopArmyTest, ArmiesShowTheirPlaceAmountsAndIcon)
{
    // Each record starts with the own count, the total and the location kind. An own count of 0
    // leaves just "Total:50". A march of kind 1 shows just the total even with 30 own troops, and
    // kind 5 shows no amount. Kind 9 is unknown, yet it reads without error and has no icon, no
    // place and position 0, 0.
    const struct
    {
        Wire record;
        const char* icon;
        const char* location;
        const char* amount;
        float x, y;
    } cases[] = {
        {Wire().i32(30).i32(50).i32(1).add(camp(12, 34)), "bg_army_status_camp.png",
         "Stationed at (X:34,Y:12)", "Own:30 Total:50", 34, 12},
        {Wire().i32(0).i32(50).i32(2).add(city(7, 8)), "bg_army_status_garrison.png", "Stationed at Keeper",
         "Total:50", 8, 7},
        {Wire().i32(30).i32(50).i32(4), "bg_army_status_garrison_wonder.png", "Conquering the Wonder",
         "Own:30 Total:50", 0, 0},
        {Wire().i32(30).i32(50).i32(5), "bg_army_status_defend_wonder.png", "Defending the Wonder", "", 0, 0},
        {Wire().i32(30).i32(50).i32(0).add(march(1, 3, 7)), "bg_army_status_attack_lair.png", nullptr,
         "Total:50", 4.5f, 4},
        {Wire().i32(30).i32(50).i32(0).add(march(2, 3, 7)), "bg_army_status_attack_city.png", nullptr,
         "Own:30 Total:50", 4.5f, 4},
        {Wire().i32(30).i32(50).i32(0).add(march(3, 3, 7)), nullptr, nullptr, "Own:30 Total:50", 4.5f, 4},
        {Wire().i32(30).i32(50).i32(9), nullptr, "", "Own:30 Total:50", 0, 0},
    };
    for (const auto& c : cases) {
        TroopArmy* army = readArmy(c.record);
        SCOPED_TRACE(army->getLocationKind());
        EXPECT_STREQ(army->getStatusImageName(), c.icon);
        // A null location means that the text is not checked, as for the marches. A null icon, in
        // contrast, is compared: EXPECT_STREQ passes there only if the army returns null too.
        if (c.location != nullptr) {
            EXPECT_STREQ(army->getLocationText()->getCString(), c.location);
        }
        EXPECT_STREQ(army->getAmountText()->getCString(), c.amount);
        EXPECT_EQ(army->getPosition().x, c.x);
        EXPECT_EQ(army->getPosition().y, c.y);
        army->release();
    }
}

TEST_F(TroopArmyTest, AMarchingArmyNamesItsMarchAndWritesItsLocation)
{
    TroopArmy* army = readArmy(Wire().i32(10).i32(10).i32(0).add(march(2, 77, 1234)));
    ASSERT_NE(army->getMarch(), nullptr);
    EXPECT_TRUE(army->isMarching());
    EXPECT_STREQ(army->getOwner()->getName()->getCString(), "Marcher");
    EXPECT_EQ(army->getMarch()->getTroop(), TroopCache::sharedTroopCache()->getTroop(1));

    // What is written depends on the kind: a march sends its owner's id and order id, a camp or
    // city its row and column, and the wonder nothing beyond the kind. The order id 77 and the
    // owner id 1234 differ so that a swap would show.
    const struct
    {
        TroopArmy* army;
        Wire expected;
    } cases[] = {
        {army, Wire().i32(0).i64(1234).i32(77)},
        {readArmy(Wire().i32(1).i32(1).i32(1).add(camp(12, 34))), Wire().i32(1).i32(12).i32(34)},
        {readArmy(Wire().i32(1).i32(1).i32(2).add(city(7, 8))), Wire().i32(2).i32(7).i32(8)},
        {readArmy(Wire().i32(1).i32(1).i32(5)), Wire().i32(5)},
    };
    for (const auto& c : cases) {
        auto* request = new MISocketBuffer(64);
        c.army->writeLocation(request);
        std::vector<uint8_t> written(static_cast<size_t>(request->getLength()));
        request->readBytes(written.data(), request->getLength());
        EXPECT_EQ(written, c.expected.bytes()) << c.army->getLocationKind();
        request->release();
        // Of these armies, the one at the wonder alone has no owner, since there the record
        // carries no march or place to take a player from.
        EXPECT_EQ(c.army->getOwner() == nullptr, c.army->getLocationKind() == 5);
        EXPECT_FALSE(c.army != army && c.army->isMarching());
        // The marching army is the first entry of the table, so this also releases it; it must not
        // be used or released after the loop.
        c.army->release();
    }
}

TEST_F(TroopArmyTest, TheWarListReadsOwnersAndLocationsAreReplaceable)
{
    // In the war list an army is followed by a flag, and an owner summary comes after it when the
    // flag is 1. With 0 the army still reads, and its list owner stays null.
    TroopArmy* owned = readArmy(Wire().i32(1).i32(2).i32(4).i32(1).add(summary(3, "Lead")), true);
    ASSERT_NE(owned->getListOwner(), nullptr);
    EXPECT_STREQ(owned->getListOwner()->getName()->getCString(), "Lead");
    TroopArmy* bare = readArmy(Wire().i32(1).i32(2).i32(4).i32(0), true);
    EXPECT_EQ(bare->getListOwner(), nullptr);

    CCObject* place = WorldMapItem::create(1, 2);
    owned->setLocation(place);
    // Setting the same place twice must leave one reference from the army: 2 in total with the
    // test's own, and 1 again after the location is cleared.
    owned->setLocation(place);
    EXPECT_EQ(owned->getLocation(), place);
    EXPECT_EQ(place->retainCount(), 2u);
    owned->setLocation(nullptr);
    EXPECT_EQ(place->retainCount(), 1u);
    place->release();
    owned->release();
    bare->release();
}

TEST_F(TroopArmyTest, SlotsAndUnitsReadTheirRecords)
{
    // A custom name wins. Without one, the leading flag decides between "Unlocked" for 1 and
    // "Locked" for 0.
    const struct
    {
        Wire record;
        const char* name;
    } cases[] = {
        {Wire().i32(1).str("Vanguard").i64(9).i32(500), "Vanguard"},
        {Wire().i32(1).str("").i64(9).i32(500), "Unlocked"},
        {Wire().i32(0).str("").i64(-1).i32(0), "Locked"},
    };
    for (const auto& c : cases) {
        TroopArmySlot* slot = TroopArmySlot::create();
        MISocketBuffer* buffer = c.record.buffer();
        ASSERT_TRUE(slot->readFromBuffer(buffer));
        buffer->release();
        EXPECT_STREQ(slot->getDisplayName()->getCString(), c.name);
        slot->release();
    }

    CCArray* units = CCArray::create();
    EXPECT_EQ(TroopMarchUnit::sumCounts(units), 0);
    EXPECT_EQ(TroopMarchUnit::sumCounts(nullptr), 0);
    MISocketBuffer* buffer =
        Wire().i64(4).str("Ann").i32(1).i32(300).i64(4).str("Ann").i32(404).i32(2).buffer();
    for (int i = 0; i < 2; ++i) {
        TroopMarchUnit* unit = TroopMarchUnit::createFromBuffer(buffer);
        ASSERT_NE(unit, nullptr);
        units->addObject(unit);
        // The array keeps its own reference, so the one that came from createFromBuffer is given
        // up here.
        unit->release();
    }
    buffer->release();
    auto* first = static_cast<TroopMarchUnit*>(units->objectAtIndex(0));
    EXPECT_EQ(first->getOwnerId(), 4);
    EXPECT_STREQ(first->getOwnerName()->getCString(), "Ann");
    EXPECT_EQ(first->getTroop(), TroopCache::sharedTroopCache()->getTroop(1));
    EXPECT_EQ(static_cast<TroopMarchUnit*>(units->objectAtIndex(1))->getTroop(), nullptr);
    // The sum is 300 + 2: a unit whose troop id 404 is not in the table has no troop but still
    // counts.
    EXPECT_EQ(TroopMarchUnit::sumCounts(units), 302);
}

TEST_F(TroopArmyTest, AFightReportReadsBothSidesAndAddsTheirGains)
{
    // The order is combat id, row and column, the reward list of each side with its count in
    // front, both sides, and the win flag last. The second list is empty, so what it holds later
    // comes from the gains alone.
    Wire report;
    report.i64(555).i32(-1).i32(-1);
    report.i32(1).i32(1).i32(800001).i64(2000);
    report.i32(0);
    report.add(side(10, 1, 0, 300)).add(side(20, 2, 4, 150)).i32(1);
    CombatResult* result = CombatResult::create();
    MISocketBuffer* buffer = report.buffer();
    ASSERT_TRUE(result->readFromBuffer(buffer));
    EXPECT_EQ(buffer->getRemaining(), 0);
    buffer->release();

    EXPECT_EQ(result->getCombatId(), 555);
    EXPECT_EQ(result->getRow(), -1);
    EXPECT_TRUE(result->isWin());
    CombatArmyResult* first = result->getFirstSide();
    CombatArmyResult* second = result->getSecondSide();
    EXPECT_TRUE(first->getSideFlag());
    EXPECT_EQ(first->getPlayer()->getPlayerId(), 10);
    EXPECT_EQ(first->getSideValue(), 99);
    // The getters are listed in wire order, so with factor 1 the value at index i must be i + 1.
    // Two fields read in the wrong order would show up as two mismatches.
    const int32_t firstValues[] = {first->getTotalTroops(),
                                   first->getWounded(),
                                   first->getDead(),
                                   first->getTrapTotal(),
                                   first->getTrapsDestroyed(),
                                   first->getTroopAttackBonus(),
                                   first->getTroopDefenceBonus(),
                                   first->getTroopHealthBonus(),
                                   first->getExtraValue(),
                                   first->getWarriorAttackBonus(),
                                   first->getWarriorDefenceBonus(),
                                   first->getRangedAttackBonus(),
                                   first->getRangedDefenceBonus(),
                                   first->getMageAttackBonus(),
                                   first->getMageDefenceBonus(),
                                   first->getSiegeAttackBonus(),
                                   first->getSiegeDefenceBonus(),
                                   first->getTrapAttackBonus(),
                                   first->getTrapDefenceBonus()};
    for (int32_t i = 0; i < 19; ++i) EXPECT_EQ(firstValues[i], i + 1) << i;
    EXPECT_EQ(second->getSiegeDefenceBonus(), 34);
    EXPECT_EQ(second->getLoyaltyGained(), 4);
    EXPECT_EQ(second->getExpGained(), 150);

    // Experience joins each side's rewards, loyalty only when some was gained.
    const struct
    {
        CCArray* rewards;
        std::vector<std::pair<int32_t, int64_t>> expected;
    } lists[] = {
        {result->getFirstSideRewards(), {{800001, 2000}, {800101, 300}}},
        {result->getSecondSideRewards(), {{800101, 150}, {800100, 4}}},
    };
    for (const auto& list : lists) {
        ASSERT_EQ(list.rewards->count(), list.expected.size());
        for (size_t i = 0; i < list.expected.size(); ++i) {
            auto* reward =
                static_cast<RewardResource*>(list.rewards->objectAtIndex(static_cast<unsigned int>(i)));
            EXPECT_EQ(reward->getPropertyId(), list.expected[i].first);
            EXPECT_EQ(reward->getAmount(), list.expected[i].second);
        }
    }
    result->release();

    // The last cuts fall inside the win flag, so a report is refused even when both sides and the
    // rewards have been read.
    for (size_t cut = 0; cut < report.size(); ++cut) {
        CombatResult* partial = CombatResult::create();
        buffer = report.buffer(cut);
        EXPECT_FALSE(partial->readFromBuffer(buffer)) << cut;
        buffer->release();
        partial->release();
    }
}

TEST_F(TroopArmyTest, AScoutReportSortsTheUnitsItSaw)
{
    // Ownership is decided before the troop type: a unit whose owner id is not the target's 4 is a
    // reinforcement, whatever it is. The target's own units are then split into traps and the
    // rest, which gives 100 + 1 troops, 20 traps and 5 reinforcements.
    Wire report;
    report.i32(40).i32(41).add(summary(4, "Target"));
    report.i32(1).i32(1).i32(800003).i64(700);
    report.i32(4);
    report.i64(4).str("Target").i32(1).i32(100);  // troops
    report.i64(4).str("Target").i32(6).i32(20);   // traps
    report.i64(9).str("Friend").i32(6).i32(5);    // a reinforcement, even of traps
    report.i64(4).str("Target").i32(404).i32(1);  // an unknown troop counts as troops
    ReconResult* result = ReconResult::create();
    MISocketBuffer* buffer = report.buffer();
    ASSERT_TRUE(result->readFromBuffer(buffer));
    EXPECT_EQ(buffer->getRemaining(), 0);
    buffer->release();
    EXPECT_EQ(result->getRow(), 40);
    EXPECT_EQ(result->getColumn(), 41);
    EXPECT_STREQ(result->getTarget()->getName()->getCString(), "Target");
    ASSERT_EQ(result->getResources()->count(), 1u);
    EXPECT_EQ(TroopMarchUnit::sumCounts(result->getTargetTroops()), 101);
    EXPECT_EQ(TroopMarchUnit::sumCounts(result->getTargetTraps()), 20);
    EXPECT_EQ(TroopMarchUnit::sumCounts(result->getReinforcements()), 5);
    result->release();

    for (size_t cut = 0; cut < report.size(); ++cut) {
        ReconResult* partial = ReconResult::create();
        buffer = report.buffer(cut);
        EXPECT_FALSE(partial->readFromBuffer(buffer)) << cut;
        buffer->release();
        // Many of these cuts come after one or more complete units, yet the troop list is empty
        // each time, so a failed read leaves no partial list of troops behind.
        EXPECT_EQ(partial->getTargetTroops()->count(), 0u);
        partial->release();
    }
    ReconResult* hostile = ReconResult::create();
    // The report claims 2147483647 units and ends right there. The read has to fail rather than go
    // by that count.
    buffer = Wire().i32(1).i32(1).add(summary(4, "T")).i32(0).i32(0x7fffffff).buffer();
    EXPECT_FALSE(hostile->readFromBuffer(buffer));
    buffer->release();
    hostile->release();
}

TEST_F(TroopArmyTest, ArmiesCutShortAreRefusedAndPlacesOfAnotherClassLeftOut)
{
    // The first two records stop before the owner flag, so their cuts fall in the army, its place
    // or its march. The third has no place and carries the cuts into the list owner.
    const Wire valid[] = {Wire().i32(1).i32(2).i32(1).add(camp(12, 34)),
                          Wire().i32(1).i32(2).i32(0).add(march(2, 77, 1234)),
                          Wire().i32(1).i32(2).i32(4).i32(1).add(summary(3, "Lead"))};
    for (const Wire& record : valid) {
        for (size_t cut = 0; cut < record.size(); ++cut) {
            TroopArmy* army = TroopArmy::create();
            MISocketBuffer* buffer = record.buffer(cut);
            EXPECT_FALSE(army->readWithOwner(buffer)) << cut;
            buffer->release();
            army->release();
        }
    }
    // A place of another class than its kind, or an order that is no march, is read past and
    // not kept: the army reads with no place, and the list goes on after it.
    const Wire wrong[] = {Wire().i32(1).i32(2).i32(1).add(city(1, 1)), Wire().i32(1).i32(2).i32(2).add(camp(3, 4)),
                          Wire().i32(1).i32(2).i32(0).i32(0).i32(1).i64(0).i64(0).i32(0).i32(1).i32(1)};
    for (const Wire& record : wrong) {
        TroopArmy* army = TroopArmy::create();
        // The owner appended here is the proof that the unwanted place was consumed exactly: one
        // byte more or less and "Lead" would not be read.
        MISocketBuffer* buffer = Wire().add(record).i32(1).add(summary(3, "Lead")).buffer();
        EXPECT_TRUE(army->readWithOwner(buffer));
        EXPECT_EQ(buffer->getRemaining(), 0);
        buffer->release();
        EXPECT_EQ(army->getLocation(), nullptr);
        // The two owners are separate: getOwner() comes from the march or place, which was
        // dropped, and getListOwner() from the war list entry, which survives.
        EXPECT_EQ(army->getOwner(), nullptr);
        EXPECT_STREQ(army->getListOwner()->getName()->getCString(), "Lead");
        army->release();
    }
}

}  // namespace
