/*
 * Checks how effects, costs and rewards are built from XML elements, how effect values turn into
 * display text, and how timed effects are read from a network buffer. The texts come from the
 * sample bundle's strings, and the game constants are loaded on top of them because one effect
 * line shows a constant. Most tests run a table of inputs with their expected text or log message.
 * Refused elements are checked by both the failed result and the logged reason.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "data/Cost.h"
#include "data/CostResource.h"
#include "data/Effect.h"
#include "data/EffectData.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "engine.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/SampleTextsTest.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardGear.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardResource.h"

namespace {

// The sample bundle's texts and constants.
class EffectTest : public SampleTextsTest
{
protected:
    void SetUp() override
    {
        SampleTextsTest::SetUp();
        // An ASSERT that fails in the base's SetUp returns only from that function, so the failure
        // has to be asked for here before going on.
        if (HasFatalFailure()) return;
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    }

    void TearDown() override
    {
        GameData::purgeSharedGameData();
        SampleTextsTest::TearDown();
    }
};

TEST_F(EffectTest, ValueTexts)
{
    // Percentages are stored in tenths: 125 for type 18 reads "+12.5%". Types 37 and 16 show the
    // opposite sign, so 100 reads "-10.0%" and a zero keeps its minus. Type 49 turns milliseconds
    // into whole minutes, rounding down: 1800000 / 60000 is 30, while 59999 gives 0.
    struct Case
    {
        int type;
        // The INT32_MIN row covers a number whose negation does not fit in 32 bits. A tenth of it
        // is 214748364.8, and the nearest single-precision float is 214748368, hence the odd
        // digits in the expected text.
        int value;
        const char* text;
    };
    const Case cases[] = {
        {18, 125, "+12.5%"},  {18, -50, "-5.0%"},      {18, 0, "0.0%"},      {56, 1, "+0.1%"},
        {37, 100, "-10.0%"},  {37, -100, "+10.0%"},    {37, 0, "-0.0%"},     {16, INT32_MIN, "+214748368.0%"},
        {49, 1800000, "30 min"}, {49, 59999, "0 min"},
        {5, 1234, "1.2K"},    {48, 3, "3"},            {54, 7, "7"},         {52, 1, "VIP casino unlocked"},
        {26, 5, ""},          {34, 5, ""},             {44, 5, ""},          {57, 1, ""},
        {-1, 5, ""},          {58, 5, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(Effect::formatValue(c.type, c.value), c.text) << c.type << " " << c.value;
}

TEST_F(EffectTest, NamesAndLines)
{
    // The name used in the XML must lead back to the same number, and the other name must not be
    // empty, so a type added without either fails here.
    for (int type = 0; type < Effect::kTypeCount; ++type) {
        EXPECT_EQ(Effect::typeFromName(Effect::typeName(type)), type);
        EXPECT_STRNE(Effect::getTypeName(type), "") << type;
    }
    EXPECT_STREQ(Effect::getTypeName(-1), "");
    EXPECT_STREQ(Effect::getTypeName(58), "");

    struct Case
    {
        const char* xml;
        const char* line;
    };
    // Without an argument the line does not show the effect's own param: the elements carry 9, yet
    // the texts show a fixed zero or no value.
    const Case cases[] = {
        {"<effect type=\"troop_size\" param=\"9\" sub_param=\"0\"/>", "March:+0"},
        {"<effect type=\"ore_capacity\" param=\"9\" sub_param=\"0\"/>", "Ore Capacity:0"},
        {"<effect type=\"build_time\" param=\"9\" sub_param=\"0\"/>", "Build Time:0%"},
        {"<effect type=\"mage_attack\" param=\"9\" sub_param=\"0\"/>", "Mage Attack:+0%"},
        {"<effect type=\"anti_scout\" param=\"9\" sub_param=\"0\"/>", "Anti-Scouting:"},
        {"<effect type=\"troop_size_upgrade_chance\" param=\"9\" sub_param=\"0\"/>", "Troop Upgrade Chance:0.0%"},
        {"<effect type=\"vip_casino_available\" param=\"1\" sub_param=\"0\"/>", "VIP Casino"},
        {"<effect type=\"create_alliance_for_free\" param=\"1\" sub_param=\"0\"/>", "Free Alliance Founding"},
        // The constants' free speed-up, 300000 ms.
        {"<effect type=\"free_speed_up_time\" param=\"1\" sub_param=\"0\"/>", "5 min"},
        {"<effect type=\"no_such_effect\" param=\"1\" sub_param=\"0\"/>", ""},
    };
    for (const Case& c : cases) {
        Effect effect;
        ASSERT_TRUE(effect.initWithXml(element(c.xml))) << c.xml;
        EXPECT_STREQ(effect.getNameAndValueText(), c.line) << c.xml;
    }

    Effect attack;
    ASSERT_TRUE(attack.initWithXml(element("<effect type=\"mage_attack\" param=\"125\" sub_param=\"3\"/>")));
    EXPECT_EQ(attack.getSubParam(), 3);
    EXPECT_STREQ(attack.getName(), "Mage Attack");
    EXPECT_STREQ(attack.getValueText(), "+12.5%");
    Effect bonus;
    ASSERT_TRUE(bonus.initWithXml(element("<effect type=\"build_time\" param=\"100\" sub_param=\"0\"/>")));
    // The name comes from the effect itself, but the value is formatted by the argument's own
    // type. A build_time of 100 therefore reads "-10.0%", where mage_attack would have given a
    // plus.
    EXPECT_STREQ(attack.getNameAndValueText(&bonus), "Mage Attack:-10.0%");
}

TEST_F(EffectTest, EffectElements)
{
    {
        // An unknown type name is logged but does not fail the element: the type becomes -1 and
        // the numbers are still read. The inner scope ends this capture before the next begins, as
        // googletest allows one stdout capture at a time.
        CapturedLog log;
        Effect unknown;
        EXPECT_TRUE(unknown.initWithXml(element("<effect type=\"bogus\" param=\"5\" sub_param=\"6\"/>")));
        EXPECT_EQ(unknown.getType(), -1);
        EXPECT_EQ(unknown.getParam(), 5);
        EXPECT_NE(log.take().find("wrong effect type: bogus"), std::string::npos);
    }
    // Each element lacks one of the three attributes, so each attribute is shown to be required.
    for (const char* xml : {"<effect param=\"5\" sub_param=\"6\"/>", "<effect type=\"ore_capacity\" sub_param=\"6\"/>",
                            "<effect type=\"ore_capacity\" param=\"5\"/>"}) {
        CapturedLog log;
        Effect effect;
        EXPECT_FALSE(effect.initWithXml(element(xml))) << xml;
        EXPECT_NE(log.take().find("Effect failed to init"), std::string::npos) << xml;
    }
}

TEST_F(EffectTest, CostElements)
{
    // The amount is above the 32-bit range, so it has to be parsed and kept in 64 bits.
    Cost* cost = Cost::createWithXml(element("<cost type=\"resource\" status=\"ore\" amount=\"9000000000\"/>"));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getType(), 1);
    EXPECT_EQ(cost->getId(), 800003);
    EXPECT_EQ(cost->getAmount(), 9000000000);
    // The caller receives the only reference and must release it; the cost is not autoreleased.
    EXPECT_EQ(cost->retainCount(), 1u);
    cost->release();

    struct Case
    {
        const char* xml;
        const char* logged;
    };
    // A missing type and an unknown type are logged differently from a resource cost that lacks
    // its status or amount.
    const Case refused[] = {
        {"<cost type=\"resource\" status=\"food\"/>", "CostResource failed to init"},
        {"<cost type=\"resource\" amount=\"5\"/>", "CostResource failed to init"},
        {"<cost status=\"food\" amount=\"5\"/>", "no cost type!!"},
        {"<cost type=\"gem\" status=\"food\" amount=\"5\"/>", "wrong cost type!!"},
    };
    // A half-built cost is released: the leak checker of the sanitizer build sees any that is not.
    for (const Case& c : refused) {
        CapturedLog log;
        EXPECT_EQ(Cost::createWithXml(element(c.xml)), nullptr) << c.xml;
        EXPECT_NE(log.take().find(c.logged), std::string::npos) << c.xml;
    }
}

TEST_F(EffectTest, RewardElements)
{
    Reward* food = Reward::createFromXml(element("<reward type=\"resource\" status=\"food\" amount=\"25000\"/>"));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getType(), 1);
    EXPECT_EQ(static_cast<RewardResource*>(food)->getPropertyId(), 800001);
    EXPECT_EQ(food->getAmount(), 25000);
    EXPECT_EQ(food->getQuality(), -1);
    food->release();

    // An unknown status still gives a reward, with property id -1. Only a missing status makes
    // creation fail, as the refused cases below show.
    Reward* unknown = Reward::createFromXml(element("<reward type=\"resource\" status=\"mana\" amount=\"1\"/>"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(static_cast<RewardResource*>(unknown)->getPropertyId(), -1);
    unknown->release();

    // The element has no amount, and the reward counts as one piece.
    Reward* gear = Reward::createFromXml(element("<reward type=\"gear\" gear_id=\"4\" quality=\"3\" rune_id=\"7\"/>"));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->getAmount(), 1);
    EXPECT_EQ(gear->getQuality(), 3);
    EXPECT_EQ(static_cast<RewardGear*>(gear)->getRuneId(), 7);
    gear->release();

    Reward* craft = Reward::createFromXml(element("<reward type=\"gear_craft\" gear_craft_id=\"4\" amount=\"6\"/>"));
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->getType(), 3);
    EXPECT_EQ(craft->getAmount(), 6);
    EXPECT_EQ(craft->getQuality(), 0);
    craft->release();

    struct Case
    {
        const char* xml;
        const char* logged;
    };
    // The last row lacks only its rune_id, which is enough to refuse a gear reward.
    const Case refused[] = {
        {"<reward status=\"food\" amount=\"5\"/>", "no reward type!!"},
        {"<reward type=\"gems\" amount=\"5\"/>", "wrong reward type!!"},
        {"<reward type=\"resource\" amount=\"5\"/>", "RewardResource failed to init"},
        {"<reward type=\"resource\" status=\"food\"/>", "RewardResource failed to init"},
        {"<reward type=\"gear_craft\" amount=\"5\"/>", "RewardGearCraft failed to init"},
        {"<reward type=\"gear\" gear_id=\"1\" quality=\"2\"/>", "RewardGear failed to init"},
    };
    for (const Case& c : refused) {
        CapturedLog log;
        EXPECT_EQ(Reward::createFromXml(element(c.xml)), nullptr) << c.xml;
        EXPECT_NE(log.take().find(c.logged), std::string::npos) << c.xml;
    }
    EXPECT_EQ(Reward::getTypeByName("item"), 2);
    EXPECT_EQ(Reward::getTypeByName("Gear"), 0);
}

TEST_F(EffectTest, TimedEffectsFromTheWire)
{
    CCManualClock clock(CCClockTime{1000, 0});
    // The shared pointer refers to a clock on this test's stack, so it must be reset before the
    // test returns. The checks below are EXPECTs, which do not leave early; a failing ASSERT would
    // skip the reset.
    CCClock::setShared(&clock);
    struct Case
    {
        int64_t remaining;
        int64_t afterOneSecond;
    };
    // The remaining time never drops below 0, so 500 ms are used up after one second. For
    // INT64_MAX the end time saturates instead of overflowing: the record arrives at 1000000 ms,
    // the clock then reads 1001000 ms, and INT64_MAX - 1001000 is left.
    const Case cases[] = {{5000, 4000}, {500, 0}, {-3000, 0}, {INT64_MAX, INT64_MAX - 1001000}, {INT64_MIN, 0}};
    for (const Case& c : cases) {
        // Every case starts again at 1000 seconds, because the previous one moved the clock and
        // the INT64_MAX result depends on the absolute time.
        clock.set(CCClockTime{1000, 0});
        auto* buffer = new MISocketBuffer(64);
        // The order of the writes is the record's layout: type, param, sub param, then the
        // remaining milliseconds in 64 bits.
        buffer->writeInt32(18);
        buffer->writeInt32(125);
        buffer->writeInt32(2);
        buffer->writeInt64(c.remaining);
        EffectData effect;
        EXPECT_TRUE(effect.readFromBuffer(buffer));
        // The buffer is released before the getters run, so the effect must hold its values
        // itself.
        buffer->release();
        EXPECT_EQ(effect.getType(), 18);
        EXPECT_EQ(effect.getParam(), 125);
        EXPECT_EQ(effect.getSubParam(), 2);
        // The step is in microseconds, which makes it one second.
        clock.advance(1000000);
        EXPECT_EQ(effect.getRemainingTime(), c.afterOneSecond) << c.remaining;
    }

    // A record cut short is reported.
    auto* shortBuffer = new MISocketBuffer(64);
    shortBuffer->writeInt32(18);
    EffectData cut;
    EXPECT_FALSE(cut.readFromBuffer(shortBuffer));
    // Even after a failed read the remaining time must be usable, that is, not negative.
    EXPECT_GE(cut.getRemainingTime(), 0);
    shortBuffer->release();
    EXPECT_EQ(EffectData().getType(), -1);
    CCClock::setShared(nullptr);
}

}  // namespace
