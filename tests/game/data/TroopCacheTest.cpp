/*
 * Checks the troop table and the arithmetic built on it: power, march times, scouting chance and
 * cost, bonuses, unlocking, and the player's troop record read from a buffer. Texts and items are
 * loaded before the troops, which take their names and item costs from them. Most variants are
 * made by editing the sample XML, writing it as a download and loading the shared cache again. A
 * load replaces the troops, so a pointer from an earlier load must be retained or looked up anew.
 * Fixed-width wrap-around is part of the expected results, not an accident of the test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Cost.h"
#include "data/CostItem.h"
#include "data/StringResCache.h"
#include "data/items/ItemCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "engine.h"
#include "framework/Profile.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/DataTestSupport.h"
#include "game/data/FakePlayer.h"
#include "game/data/WireBytes.h"
#include "game/data/XmlEdit.h"

namespace {

class TroopCacheTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on troops
    // whose names or cost items could not be found.
    void SetUp() override
    {
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    }
    // Purges in the reverse of the load order: troops go before the items and texts they were
    // built from.
    void TearDown() override
    {
        TroopCache::purgeSharedTroopCache();
        ItemCache::purgeSharedItemCache();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static TroopCache* cache() { return TroopCache::sharedTroopCache(); }
    static Troop* troop(int32_t id) { return cache()->getTroop(id); }

    // The downloaded copy stays in place until the next call, so a later plain load reads this
    // variant again and not the sample. Gives load's result, 1 for success and 0 for failure.
    int loadTroops(const std::string& xml)
    {
        bundle.download("troops.xml", xml);
        return cache()->load();
    }

    // The sample with the root's march and scout constants replaced.
    std::string withRoot(const std::vector<std::pair<std::string, std::string>>& values) const
    {
        std::string xml = sample;
        // Edits pile up on a local copy, so every call starts from the untouched sample and
        // constants of an earlier case do not leak into the next.
        for (const auto& [name, value] : values) xml = XmlEdit::setAttribute(xml, "<troops", name, value);
        return xml;
    }

    static std::vector<int> types(CCArray* list)
    {
        std::vector<int> numbers;
        for (unsigned int i = 0; i < list->count(); ++i)
            numbers.push_back(static_cast<CCInteger*>(list->objectAtIndex(i))->getValue());
        return numbers;
    }

    // Sums up the list for comparing two loads. "none" stands for a missing list, while a list
    // without troops gives an empty string. Costs and type lists go in as counts, and durations or
    // speed are left out, so a change there does not show.
    static std::string snapshot()
    {
        CCArray* troops = cache()->getTroops();
        if (troops == nullptr) return "none";
        std::string s;
        for (unsigned int i = 0; i < troops->count(); ++i) {
            auto* t = static_cast<Troop*>(troops->objectAtIndex(i));
            s += std::to_string(t->getId()) + t->getName()->getCString() + std::to_string(t->getType()) +
                 "/" + std::to_string(t->getPower()) + "/" + std::to_string(t->getCosts()->count()) + "/" +
                 std::to_string(t->getStrongTypes()->count()) + std::to_string(t->getWeakTypes()->count()) +
                 " ";
        }
        return s;
    }

    // Members are built before SetUp and destroyed after TearDown, so the sample files are in
    // place for the loads in SetUp and for the whole test.
    SampleBundle bundle;
    const std::string sample = SampleBundle::sampleFile("troops.xml");
};

TEST_F(TroopCacheTest, TheSampleTroops)
{
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(cache()->getHealCostRatio(), 400);
    EXPECT_EQ(cache()->getMoveNumerator(), 3600000);
    EXPECT_EQ(cache()->getScoutSpeed(), 2000);
    EXPECT_EQ(cache()->getScoutCostLevelDeltaFactor(), 50);
    EXPECT_STREQ(cache()->getScoutAnimation()->getCString(), "scout_march_%d.png");

    ASSERT_EQ(cache()->getTroops()->count(), 6u);
    // Every type is there, and each but siege has a troop from the start.
    std::vector<int> typesFound(Troop::kTypeCount, 0), unlocked(Troop::kTypeCount, 0);
    for (unsigned int i = 0; i < cache()->getTroops()->count(); ++i) {
        auto* t = static_cast<Troop*>(cache()->getTroops()->objectAtIndex(i));
        // An unknown type name reads as -1, which would index in front of the vectors, so the test
        // stops here first.
        ASSERT_GE(t->getType(), 0);
        ++typesFound[t->getType()];
        unlocked[t->getType()] += t->getInitialUnlock();
    }
    EXPECT_EQ(typesFound, (std::vector<int>{1, 2, 1, 1, 1}));
    // Type 1 has two troops but counts one, as the knight has to be unlocked by research; index 3,
    // siege, counts none.
    EXPECT_EQ(unlocked, (std::vector<int>{1, 1, 1, 0, 1}));

    Troop* knight = troop(2);
    ASSERT_NE(knight, nullptr);
    EXPECT_STREQ(knight->getName()->getCString(), "Knight");
    EXPECT_EQ(knight->getType(), 1);
    EXPECT_EQ(types(knight->getStrongTypes()), (std::vector<int>{2, 3}));
    EXPECT_EQ(types(knight->getWeakTypes()), (std::vector<int>{0}));
    EXPECT_EQ(knight->getDuration(), 90000);
    EXPECT_EQ(knight->getHealDuration(), 30000);
    EXPECT_EQ(knight->getTier(), 2);
    EXPECT_EQ(knight->getScore(), 12);
    // Attack times health times (defence + 100), over 1000: 675000 / 1000 gives 675.
    EXPECT_EQ(knight->getPower(), 30 * 180 * (25 + 100) / 1000);
    ASSERT_EQ(knight->getCosts()->count(), 3u);
    EXPECT_EQ(static_cast<Cost*>(knight->getCosts()->objectAtIndex(0))->getAmount(), 50);
    // The list mixes plain costs with item costs, and the cast tells them apart. The item behind
    // it is found because the items were loaded in SetUp.
    auto* dagger = dynamic_cast<CostItem*>(knight->getCosts()->objectAtIndex(2));
    ASSERT_NE(dagger, nullptr);
    ASSERT_NE(dagger->getItem(), nullptr);
    EXPECT_EQ(dagger->getId(), 700);
    EXPECT_EQ(dagger->getAmount(), 1);
    // The trap is strong against warriors and weak against nothing.
    EXPECT_TRUE(types(troop(6)->getWeakTypes()).empty());
    EXPECT_EQ(cache()->getMaxTier(), 2);

    CapturedLog log;
    EXPECT_EQ(troop(99), nullptr);
    EXPECT_NE(log.take().find("[TroopCache::getTroop]wrong troop id:99"), std::string::npos);

    const std::string first = snapshot();
    // The extra reference keeps the old knight alive through the reload. Once the cache has
    // dropped its list, a count of 1 shows that this reference is the last one; the release below
    // then frees the object.
    knight->retain();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(knight->retainCount(), 1u);
    knight->release();
}

TEST_F(TroopCacheTest, MarchTimesTruncateTheRateAndWrapLikeTheServer)
{
    struct Case
    {
        int32_t base, factor, numerator;
        int32_t row1, column1, row2, column2, speed, bonus;
        int64_t time;
    };
    // The rate is (base + factor x speed) x (1000 + bonus) / 1000 in whole numbers, and the time
    // is distance x numerator / rate. From 0,0 to 3,4 the distance is 5, so speed 10 gives 5 x
    // 3600000 / 10 = 1800000; a bonus of 500 lifts the rate to 15 and gives 1200000. A result of
    // -1 means no march. In the row from INT32_MIN to INT32_MAX the difference wraps to -1, a
    // distance of 1, hence 360000.
    const Case cases[] = {
        {0, 1, 3600000, 0, 0, 3, 4, 10, 0, 1800000},
        {0, 1, 3600000, 0, 0, 3, 4, 10, 500, 1200000},
        {0, 1, 3600000, 3, 4, 0, 0, 10, 0, 1800000},
        // 2 x 1001 / 1000 is 2: the rate is cut before it divides.
        {1, 1, 1000, 0, 0, 0, 1, 1, 1, 500},
        // A bonus of -100% or a speed wrapping to a negative rate: no march.
        {0, 1, 3600000, 0, 0, 3, 4, 10, -1000, -1},
        {0, 1, 3600000, 0, 0, 3, 4, INT32_MAX, 0, -1},
        // 4295968 x 1000 wraps to 1000704, a rate of 1000.
        {0, 1, 3600000, 0, 0, 3, 4, 4295968, 0, 18000},
        // 65536 squared wraps to 0; 50000 squared to a negative number.
        {0, 1, 3600000, 0, 0, 65536, 0, 10, 0, 0},
        {0, 1, 3600000, 0, 0, 50000, 0, 10, 0, -1},
        {0, 1, 3600000, INT32_MIN, 0, INT32_MAX, 0, 10, 0, 360000},
        {0, 0, 3600000, 0, 0, 3, 4, 10, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row2) + "," + std::to_string(c.column2) + " speed " +
                     std::to_string(c.speed) + " bonus " + std::to_string(c.bonus));
        // The constants sit in the root element and are read at load time, so each row needs a
        // load of its own.
        ASSERT_EQ(loadTroops(withRoot({{"move_speed_base", std::to_string(c.base)},
                                       {"move_speed_factor", std::to_string(c.factor)},
                                       {"move_numerator", std::to_string(c.numerator)}})),
                  1);
        EXPECT_EQ(cache()->getMarchTime(c.row1, c.column1, c.row2, c.column2, c.speed, c.bonus), c.time);
    }

    ASSERT_EQ(loadTroops(withRoot({{"move_speed_base", "0"}, {"move_speed_factor", "1"}})), 1);
    // The same formula with the distance given: 2.5 x 3600000 / 15 is 600000. A distance whose
    // time is far out of range and a rate of 0 both give -1.
    EXPECT_EQ(cache()->getMarchTimeForDistance(5.0f, 10, 0), 1800000);
    EXPECT_EQ(cache()->getMarchTimeForDistance(2.5f, 10, 500), 600000);
    EXPECT_EQ(cache()->getMarchTimeForDistance(1e30f, 10, 0), -1);
    EXPECT_EQ(cache()->getMarchTimeForDistance(5.0f, 0, 0), -1);
}

TEST_F(TroopCacheTest, ScoutChanceAndCostFollowTheStrongholdGap)
{
    ASSERT_EQ(loadTroops(withRoot({{"scout_chance_base", "800"},
                                   {"scout_chance_level_factor", "100"},
                                   {"scout_cost_base_factor_a", "2"},
                                   {"scout_cost_base_factor_b", "10"},
                                   {"scout_cost_level_delta_factor", "50"}})),
              1);
    struct Case
    {
        int32_t stronghold, target, effect;
        int32_t chance;
        int64_t cost;
    };
    // The chance loses 100 for each level the target stands above the stronghold: 5 against 8
    // gives 800 - 3 x 100 = 500. A lower target earns nothing extra, and the result does not fall
    // below 0. The cost is 8 x (10 + 8 x 2) = 208 plus 8 x 3 x 50 = 1200 for the gap, 1408
    // together; without a gap upwards the second part is missing.
    const Case cases[] = {
        {5, 8, 0, 500, 8 * (10 + 16) + 8 * 3 * 50},
        {5, 5, 0, 800, 5 * (10 + 10)},
        {5, 2, 0, 800, 2 * (10 + 4)},
        {5, 8, 50, 550, 1408},
        {0, 100, 0, 0, 100 * (10 + 200) + 100 * 100 * 50},
        {5, 8, -600, 0, 1408},
        // The gap wraps to 1 instead of overflowing.
        {INT32_MIN, INT32_MAX, 0, 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stronghold) + " vs " + std::to_string(c.target));
        FakePlayer player;
        player.buildings[0] = c.stronghold;
        // Effect 44 is added to the chance before the floor of 0 applies: 500 + 50 is 550, while
        // 500 - 600 ends at 0.
        player.effects[44] = c.effect;
        EXPECT_EQ(cache()->getScoutChance(c.target, player), c.chance);
        // A cost of 0 marks the row where the cost is not checked.
        if (c.cost != 0) {
            EXPECT_EQ(cache()->getScoutCost(c.target, player), c.cost);
        }
    }

    // Huge factors wrap in 64 bits: L x (B + L x A) + L x (L - S) x D, each step modulo 2^64.
    ASSERT_EQ(loadTroops(withRoot({{"scout_cost_base_factor_a", std::to_string(INT64_MAX)},
                                   {"scout_cost_base_factor_b", std::to_string(INT64_MAX)},
                                   {"scout_cost_level_delta_factor", std::to_string(INT64_MAX)}})),
              1);
    FakePlayer player;
    // Unsigned arithmetic wraps by definition, where signed overflow would be undefined, so the
    // expected value is worked out in uint64_t and converted at the end. The player has no
    // stronghold level set, which counts as 0 and makes the gap L itself.
    const uint64_t l = INT32_MAX, big = INT64_MAX;
    const uint64_t expected = l * (big + l * big) + l * l * big;
    EXPECT_EQ(cache()->getScoutCost(INT32_MAX, player), static_cast<int64_t>(expected));
}

TEST_F(TroopCacheTest, TypesBonusesAndUnlocking)
{
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_STREQ(Troop::getTypeName(0), "Mage");
    EXPECT_STREQ(Troop::getTypeName(4), "Defence");
    EXPECT_STREQ(Troop::getTypeName(5), "");
    EXPECT_STREQ(Troop::getTypeName(-1), "");
    // An empty list gives a word of its own, while several types are joined by a comma without a
    // blank.
    EXPECT_EQ(Troop::getTypeListText(troop(6)->getWeakTypes()), "None");
    EXPECT_EQ(Troop::getTypeListText(troop(5)->getWeakTypes()), "Warrior,Ranged");
    {
        CapturedLog log;
        EXPECT_EQ(Troop::typeFromName("cavalry"), -1);
        EXPECT_NE(log.take().find("wrong troop type : cavalry"), std::string::npos);
    }

    FakePlayer player;
    player.effects = {{18, 100}, {21, 50}, {39, 30}, {25, 20}, {24, 7}, {27, 8}, {36, 9}, {20, 1000}};
    Troop* apprentice = troop(3);
    // A bonus is the sum of an effect for the troop's own type and one for all troops. Attack is
    // 100 from effect 18 plus 50 from 21; defence is 30 from 39 plus 20 from 25. Health, speed and
    // load come from one effect each here: 24, 27 and 36.
    EXPECT_EQ(apprentice->getAttackBonus(player), 150);
    EXPECT_EQ(apprentice->getDefenceBonus(player), 50);
    EXPECT_EQ(apprentice->getHealthBonus(player), 7);
    EXPECT_EQ(apprentice->getSpeedBonus(player), 8);
    EXPECT_EQ(apprentice->getLoadBonus(player), 9);
    // The swordsman shares the 50 of effect 21 but takes his own type's 1000 from effect 20, not
    // the mages' 100.
    EXPECT_EQ(troop(1)->getAttackBonus(player), 1050);

    // The best warrior is the swordsman until the knights' research unlocks the knight.
    EXPECT_EQ(cache()->getBestUnlockedTroop(1, player), troop(1));
    // Siege has a troop, but none that is unlocked, and that gives null just as a type without
    // troops does further down.
    EXPECT_EQ(cache()->getBestUnlockedTroop(3, player), nullptr);
    player.researchEffects.insert({46, 2});
    EXPECT_TRUE(troop(2)->isUnlocked(player));
    EXPECT_EQ(cache()->getBestUnlockedTroop(1, player), troop(2));
    EXPECT_EQ(cache()->getBestUnlockedTroop(7, player), nullptr);

    // Of two unlocked troops of one tier the first wins; an unknown type counts only the troops' bonus.
    std::string xml = XmlEdit::setAttribute(sample, "<troop id=\"4\"", "type", "mage");
    xml = XmlEdit::setAttribute(xml, "<troop id=\"5\"", "type", "cavalry");
    // This load replaces the troops, so apprentice is not used from here on and troops are looked
    // up by id again.
    ASSERT_EQ(loadTroops(xml), 1);
    EXPECT_EQ(cache()->getBestUnlockedTroop(0, player), troop(3));
    EXPECT_EQ(troop(5)->getType(), -1);
    EXPECT_EQ(troop(5)->getAttackBonus(player), 50);
    EXPECT_EQ(troop(5)->getDefenceBonus(player), 20);

    player.troops[3] = 42;
    EXPECT_EQ(troop(3)->getPlayerTroopCount(player), 42);
}

TEST_F(TroopCacheTest, BadFilesAttributesListsAndNumbers)
{
    ASSERT_EQ(cache()->load(), 1);
    const std::string loaded = snapshot();
    // A file that does not parse leaves the earlier troops as they were, unlike the well-formed
    // but incomplete files below.
    for (const std::string& bad :
         {std::string(), std::string("<troops"), sample.substr(0, sample.size() / 3)}) {
        EXPECT_EQ(loadTroops(bad), 0);
        EXPECT_EQ(snapshot(), loaded);
    }

    struct Case
    {
        const char* anchor;
        const char* name;
        const char* kept;  // the troops left, or "none"
    };
    // A missing root attribute ends the load before there is a list. One missing on troop 3 ends
    // it there, and troops 1 and 2 stay. Either way load gives 0 and the earlier troops are gone.
    const Case cases[] = {
        {"<troops", "heal_cost_ratio", "none"}, {"<troops", "scout_cost_base_factor_b", "none"},
        {"<troops", "scout_animation", "none"}, {"<troop id=\"3\"", "id", "2"},
        {"<troop id=\"3\"", "weak_type", "2"},  {"<troop id=\"3\"", "heal_duration", "2"},
        {"<troop id=\"3\"", "score", "2"},      {"<troop id=\"3\"", "name_res_id", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.name);
        CapturedLog log;
        EXPECT_EQ(loadTroops(XmlEdit::dropAttribute(sample, c.anchor, c.name)), 0);
        EXPECT_NE(log.take().find("Troop failed to init"), std::string::npos);
        CCArray* troops = cache()->getTroops();
        EXPECT_EQ(troops != nullptr ? std::to_string(troops->count()) : "none", c.kept);
        // The start-up goes on past a cache that failed: the city then asks for its walkers.
        if (troops == nullptr) {
            EXPECT_EQ(cache()->getBestUnlockedTroop(1, FakePlayer()), nullptr);
            EXPECT_EQ(cache()->getMaxTier(), 0);
            EXPECT_EQ(troop(1), nullptr);
        }
    }

    // Every piece of a type list is kept, however long.
    std::string list = "mage";
    for (int i = 1; i < 100; ++i) list += ",mage";
    ASSERT_EQ(loadTroops(XmlEdit::setAttribute(sample, "<troop id=\"2\"", "strong_type", list)), 1);
    EXPECT_EQ(troop(2)->getStrongTypes()->count(), 100u);

    // Numbers that do not parse or fit read as 0; the power wraps in 32 bits.
    std::string numbers = XmlEdit::setAttribute(sample, "<troop id=\"1\"", "attack", "100000");
    numbers = XmlEdit::setAttribute(numbers, "<troop id=\"1\"", "health", "100000");
    numbers = XmlEdit::setAttribute(numbers, "<troop id=\"1\"", "defence", "0");
    numbers = XmlEdit::setAttribute(numbers, "<troop id=\"2\"", "speed", "fast");
    numbers = XmlEdit::setAttribute(numbers, "<troop id=\"2\"", "duration", "99999999999999999999");
    numbers = XmlEdit::setAttribute(numbers, "<troop id=\"2\"", "strong_type", "");
    ASSERT_EQ(loadTroops(numbers), 1);
    // The product is 10^12, whose low 32 bits read as -727379968. The wrap comes before the
    // division by 1000, so the power is -727379.
    const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(100000ull * 100000ull * 100ull));
    EXPECT_EQ(troop(1)->getPower(), wrapped / 1000);
    EXPECT_EQ(troop(2)->getSpeed(), 0);
    EXPECT_EQ(troop(2)->getDuration(), 0);
    EXPECT_EQ(troop(2)->getStrongTypes()->count(), 0u);
}

TEST_F(TroopCacheTest, ThePlayersTroopRecord)
{
    ASSERT_EQ(cache()->load(), 1);
    auto* data = new TroopData();
    // The record holds four values in this order: troop id, count, wounded and other count.
    MISocketBuffer* known = int32Bytes({4, 120, 7, 3});
    data->readFromBuffer(known);
    EXPECT_EQ(data->getTroop(), troop(4));
    EXPECT_EQ(data->getCount(), 120);
    EXPECT_EQ(data->getWoundedCount(), 7);
    EXPECT_EQ(data->getOtherCount(), 3);
    // One reference belongs to the cache's list and one to the record.
    EXPECT_EQ(troop(4)->retainCount(), 2u);

    // An unknown id leaves no troop and lets the old one go.
    MISocketBuffer* unknown = int32Bytes({77, 1, 2, 3});
    {
        CapturedLog log;
        data->readFromBuffer(unknown);
        EXPECT_NE(log.take().find("wrong troop id:77"), std::string::npos);
    }
    EXPECT_EQ(data->getTroop(), nullptr);
    // The numbers are taken over even when the id is unknown, so a record can have a count and no
    // troop.
    EXPECT_EQ(data->getCount(), 1);
    EXPECT_EQ(troop(4)->retainCount(), 1u);

    data->setTroop(troop(1));
    // Setting the same troop twice must leave one reference held by the record: the count stays at
    // 2 and drops to 1 when the record goes.
    data->setTroop(troop(1));
    EXPECT_EQ(troop(1)->retainCount(), 2u);
    data->release();
    EXPECT_EQ(troop(1)->retainCount(), 1u);
    known->release();
    unknown->release();
}

}  // namespace
