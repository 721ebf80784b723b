/*
 * Loads the sample gamedata.xml and altered copies of it into the shared GameData, then checks the
 * constants, the lists and tables derived from them and the texts for durations. The free helpers
 * edit the XML as plain text, one root attribute at a time, and loadVariant writes the result to
 * the resource folder and loads it. snapshot() turns a broad part of the loaded state into one
 * string, so a failed load can be shown to have changed nothing. SetUp provides a current player,
 * and TearDown clears the singletons so that no test sees another's data.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/StringResCache.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/FrameworkTestSupport.h"
#include "model/Player.h"
#include "model/rewards/RewardGear.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardResource.h"
#include "support/PlayerHero.h"

namespace {

// The root attributes of the sample "gamedata.xml", in file order.
std::vector<std::pair<std::string, std::string>> sampleAttributes(const std::string& xml)
{
    // Starting at the root element leaves out the attributes of an XML declaration. The text is
    // cut at the first '>', so no root value may contain that character.
    const size_t start = xml.find("<gamedata");
    const std::string root = xml.substr(start, xml.find('>', start) - start);
    std::vector<std::pair<std::string, std::string>> attributes;
    for (size_t equals = root.find("=\""); equals != std::string::npos; equals = root.find("=\"", equals + 1)) {
        // The name runs from the last blank before the equals sign, so attributes may be separated
        // by spaces, tabs or line breaks.
        const size_t nameStart = root.find_last_of(" \n\t", equals) + 1;
        const size_t valueEnd = root.find('"', equals + 2);
        attributes.emplace_back(root.substr(nameStart, equals - nameStart),
                                root.substr(equals + 2, valueEnd - equals - 2));
        // Goes on from the closing quote. In x="a=" the end of the value would otherwise look like
        // the start of another attribute.
        equals = valueEnd;
    }
    return attributes;
}

// The sample with one attribute's value replaced, or the attribute left out when value is null.
std::string variant(std::string xml, const std::string& name, const char* value)
{
    const std::string key = name + "=\"";
    // A match counts only after a blank: "level_max" must not hit the end of
    // "alliance_gift_level_max", where the character before is '_'. Reading at - 1 needs a match
    // past the first character, which holds for text that starts with '<'.
    size_t at = xml.find(key);
    while (at != std::string::npos && !std::isspace(static_cast<unsigned char>(xml[at - 1]))) at = xml.find(key, at + 1);
    // A name that is not there gives the text back unchanged, so a misspelt name in a case would
    // load the plain sample.
    if (at == std::string::npos) return xml;
    // One past the closing quote, so name, equals sign and value are replaced or removed together.
    const size_t end = xml.find('"', at + key.size()) + 1;
    xml.replace(at, end - at, value != nullptr ? key + value + "\"" : std::string());
    return xml;
}

std::vector<int64_t> entries(const int64_t* first, int count)
{
    // Copies from a bare pointer. The count must not exceed the length of the list, as nothing
    // here can check it.
    return std::vector<int64_t>(first, first + count);
}

std::vector<int> entries(const int* first, int count)
{
    return std::vector<int>(first, first + count);
}

class GameDataTest : public testing::Test
{
protected:
    // The alliance price reads the current player's effects.
    void SetUp() override
    {
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
    }

    void TearDown() override
    {
        // The player goes first, then the singletons that tests fill, and the pool last to let go
        // of what was autoreleased.
        Player::setSharedPlayer(nullptr);
        GameData::purgeSharedGameData();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static GameData* data() { return GameData::sharedGameData(); }

    int loadVariant(const std::string& xml)
    {
        folders.resources.write("gamedata.xml", xml);
        // Without this, a path looked up before the write could still be used. The return value is
        // that of load: 1 for success, 0 for failure.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        return data()->load();
    }

    // A fingerprint of the loaded constants.
    static std::string snapshot()
    {
        // The single values are a selection, the lists go in whole and the rewards just by their
        // number. A constant that is not added here can change without a test noticing.
        GameData* d = data();
        std::string s = std::string(d->getPayPrefix()->getCString()) + "|";
        auto add = [&s](int64_t v) { s += std::to_string(v) + ","; };
        for (int64_t v : {int64_t{d->getUsernameLengthMin()}, int64_t{d->getPortraitIdMax()}, d->getEnergyRestoreDuration(),
                          int64_t{d->getGemMerchantRelationMax()}, int64_t{d->getPowerGearFactorC()}, d->getChatCooldown(),
                          int64_t{d->getBookmarkAliasLengthMax()}, int64_t{d->getAllianceCreateCost()},
                          int64_t{d->getAllianceChancellorMax()}, int64_t{d->getTroopUpgradeChanceMinimal()},
                          d->getPendingOrderFreeSpeedUpDuration(), d->getCombatAniDuration(),
                          int64_t{d->getWorldMapQueryTileRowCount()}})
            add(v);
        for (int64_t v : entries(d->getHeroExpMax(), d->getHeroLevelCount())) add(v);
        for (int v : entries(d->getHeroSkillPointTotal(), d->getHeroLevelCount())) add(v);
        for (int v : entries(d->getHeroSkillResetCost(), d->getHeroLevelCount())) add(v);
        for (int64_t v : entries(d->getAllianceExpMax(), d->getAllianceLevelCount())) add(v);
        for (int64_t v : entries(d->getWarRallyDuration(), d->getWarRallyDurationCount())) add(v);
        for (int v : entries(d->getLairAttackTimesCosts(), d->getLairAttackTimesCostCount())) add(v);
        // The table has one entry more than there are levels: for level max 3 it is 250, 500, 1000
        // and a closing -1.
        for (int64_t v : entries(d->getAllianceGiftExpTable(), d->getAllianceGiftLevelMax() + 1)) add(v);
        add(d->getBindEmailRewards()->count());
        add(d->getBindFacebookRewards()->count());
        return s;
    }

    GameFolders folders;
    const std::string sample = SampleBundle::sampleFile("gamedata.xml");
};

TEST_F(GameDataTest, TheSampleConstants)
{
    SampleBundle bundle;
    ASSERT_EQ(data()->load(), 1);
    GameData* d = data();
    EXPECT_STREQ(d->getPayPrefix()->getCString(), "brennmar_");
    EXPECT_EQ(d->getHeroLevelCount(), 5);
    EXPECT_EQ(entries(d->getHeroExpMax(), 5), (std::vector<int64_t>{100, 300, 700, 1500, 3100}));
    // Running totals of the points per level: 1, 2, 3, 3, 4 add up to 1, 3, 6, 9, 13.
    EXPECT_EQ(entries(d->getHeroSkillPointTotal(), 5), (std::vector<int>{1, 3, 6, 9, 13}));
    // Starts at 10 x 5 x 5 = 250 from the member base and doubles with each level, as the factor
    // is 2. The -1 closes the table.
    EXPECT_EQ(entries(d->getAllianceGiftExpTable(), 4), (std::vector<int64_t>{250, 500, 1000, -1}));
    ASSERT_GE(d->getWarRallyDurationCount(), 6);
    EXPECT_EQ(d->getWarRallyDuration()[0], 0);
    EXPECT_EQ(d->getAllianceLevelCount(), 4);
    EXPECT_EQ(d->getEnergyRestoreDuration(), 360000);
    EXPECT_EQ(d->getWorldMapSize(), 800);
    EXPECT_EQ(d->getLairAttackTimesCostCount(), 4);
    EXPECT_EQ(d->getAllianceCreateCost(), 50);

    CCArray* email = d->getBindEmailRewards();
    CCArray* facebook = d->getBindFacebookRewards();
    ASSERT_EQ(email->count(), 2u);
    ASSERT_EQ(facebook->count(), 2u);
    // Rewards of different kinds share one list. The cast checks the kind at each position, and
    // the fatal check after it stops the test before a null is read.
    auto* gold = dynamic_cast<RewardResource*>(email->objectAtIndex(0));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getPropertyId(), 800000);
    EXPECT_EQ(gold->getAmount(), 100);
    auto* craft = dynamic_cast<RewardGearCraft*>(email->objectAtIndex(1));
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->getGearCraftId(), 2);
    EXPECT_EQ(craft->getAmount(), 5);
    auto* gear = dynamic_cast<RewardGear*>(facebook->objectAtIndex(0));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->getAmount(), 1);
    EXPECT_EQ(gear->getQuality(), 2);
    auto* food = dynamic_cast<RewardResource*>(facebook->objectAtIndex(1));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getPropertyId(), 800001);
    EXPECT_EQ(food->getResourceAmount(), 25000);

    // Loading again gives the same values.
    const std::string first = snapshot();
    ASSERT_EQ(data()->load(), 1);
    EXPECT_EQ(snapshot(), first);
}

TEST_F(GameDataTest, BeforeTheFirstLoadNoListIsNull)
{
    GameData* d = data();
    // Getters must give usable lists before anything is loaded, so that a caller needs no null
    // check.
    for (const void* list : {static_cast<const void*>(d->getHeroExpMax()), static_cast<const void*>(d->getHeroSkillPointPerLevel()),
                             static_cast<const void*>(d->getHeroSkillPointTotal()), static_cast<const void*>(d->getHeroSkillResetCost()),
                             static_cast<const void*>(d->getAllianceExpMax()), static_cast<const void*>(d->getBlackjackMultipliers()),
                             static_cast<const void*>(d->getBlackjackCheatingPokerCost()), static_cast<const void*>(d->getWarRallyDuration()),
                             static_cast<const void*>(d->getWorldMapResourceHarvestBase()), static_cast<const void*>(d->getLairAttackTimesCosts()),
                             static_cast<const void*>(d->getAllianceGiftExpTable()), static_cast<const void*>(d->getPayPrefix()),
                             static_cast<const void*>(d->getBindEmailRewards()), static_cast<const void*>(d->getBindFacebookRewards())})
        EXPECT_NE(list, nullptr);
    EXPECT_EQ(d->getHeroLevelCount(), 0);
    // An empty gift table is its closing -1 alone, so code that walks up to the end mark stops at
    // once.
    EXPECT_EQ(d->getAllianceGiftExpTable()[0], -1);

    // A failed first load leaves the same empty constants.
    EXPECT_EQ(loadVariant("<gamedata/>"), 0);
    EXPECT_NE(d->getHeroSkillPointTotal(), nullptr);
    EXPECT_EQ(d->getHeroLevelCount(), 0);
}

TEST_F(GameDataTest, EachAttributeLeftOutFailsTheLoadAndKeepsTheConstants)
{
    const auto attributes = sampleAttributes(sample);
    // Guards the loop below: if the helper found too few attributes, the rest would go untested
    // without a sign. An attribute added to the sample changes this number.
    ASSERT_EQ(attributes.size(), 56u);
    ASSERT_EQ(loadVariant(sample), 1);
    const std::string loaded = snapshot();
    for (const auto& [name, value] : attributes) {
        SCOPED_TRACE(name);
        CapturedLog log;
        // No reload is needed between rounds, since each failed load has to leave the constants of
        // the first one in place.
        EXPECT_EQ(loadVariant(variant(sample, name, nullptr)), 0);
        EXPECT_NE(log.take().find("GameData failed to init"), std::string::npos);
        EXPECT_EQ(snapshot(), loaded);
    }
}

TEST_F(GameDataTest, MissingEmptyAndDeclarationOnlyFilesFailAndKeepTheConstants)
{
    ASSERT_EQ(loadVariant(sample), 1);
    const std::string loaded = snapshot();
    // Four ways to have no usable root: no text at all, a declaration alone, a root that is never
    // closed, and bytes that are not XML.
    for (const char* bad : {"", "<?xml version=\"1.0\"?>", "<gamedata pay_prefix=\"x\"", "\xff\xfe garbage"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(loadVariant(bad), 0);
        EXPECT_EQ(snapshot(), loaded);
    }
    // With the file gone, a remembered path would still point to it, so the cached entries are
    // dropped as well.
    std::remove(folders.resources.file("gamedata.xml").c_str());
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    EXPECT_EQ(data()->load(), 0);
    EXPECT_EQ(snapshot(), loaded);
}

TEST_F(GameDataTest, ListsAndCountsFromTheFileAreChecked)
{
    const std::string longList = [] {
        std::string text = "1";
        // The text starts with one entry and the loop adds kMaxListLength more, which makes the
        // list exactly one too long.
        for (int i = 0; i < GameData::kMaxListLength; ++i) text += ",1";
        return text;
    }();
    struct Case
    {
        const char* name;
        std::string value;
        int loads;
    };
    // Lists per hero level need at least as many entries as there are levels: four are too few for
    // five, seven are enough. A level max of -1 or 2000000000 is refused, but "not a number" reads
    // as 0, which is allowed.
    const Case cases[] = {
        {"hero_skill_point_per_level", "1,2,3,3", 0},
        {"hero_skill_reset_cost", "0", 0},
        {"alliance_gift_level_max", "-1", 0},
        {"alliance_gift_level_max", "2000000000", 0},
        {"alliance_gift_level_max", "not a number", 1},
        {"blackjack_multipliers", longList, 0},
        {"hero_exp_max", longList, 0},
        {"hero_skill_point_per_level", "1,2,3,3,4,5,6", 1},
        {"lair_attack_times_costs", "5,x,7", 1},
        {"world_map_size", "99999999999", 1},
        {"energy_restore_duration", "99999999999999999999", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value.substr(0, 20));
        // Every case starts from the untouched sample, so the outcome does not depend on the cases
        // before it.
        EXPECT_EQ(loadVariant(variant(sample, c.name, c.value.c_str())), c.loads);
    }
    // The accepted ones: extra skill entries are cut, bad numbers read as 0.
    ASSERT_EQ(loadVariant(variant(sample, "lair_attack_times_costs", "5,x,7")), 1);
    // The bad entry keeps its place as 0. The list does not get shorter and 7 stays third.
    EXPECT_EQ(entries(data()->getLairAttackTimesCosts(), 3), (std::vector<int>{5, 0, 7}));
    ASSERT_EQ(loadVariant(variant(sample, "world_map_size", "99999999999")), 1);
    // A number too large for 32 bits becomes 0. It is not cut down to the largest value that fits.
    EXPECT_EQ(data()->getWorldMapSize(), 0);
    ASSERT_EQ(loadVariant(variant(sample, "hero_skill_point_per_level", "1,2,3,3,4,5,6")), 1);
    // The same totals as the sample gives: the points 5 and 6 lie past the fifth level and are not
    // added.
    EXPECT_EQ(entries(data()->getHeroSkillPointTotal(), 5), (std::vector<int>{1, 3, 6, 9, 13}));
    ASSERT_EQ(loadVariant(variant(sample, "alliance_gift_level_max", "not a number")), 1);
    EXPECT_EQ(data()->getAllianceGiftExpTable()[0], -1);
}

TEST_F(GameDataTest, TheGiftTableNeverOverflows)
{
    // Unsigned arithmetic wraps in a defined way: 10 x 65535 x 65535 is 42948362250, which leaves
    // 4293656586 in 32 bits.
    constexpr int64_t kWrapped = static_cast<int64_t>(uint32_t{10} * 65535u * 65535u);
    struct Case
    {
        const char* levels;
        const char* factor;
        const char* base;
        std::vector<int64_t> table;
    };
    // Each entry is the one before times the factor. 4293656586 x 2000000000 is about 8.59e18 and
    // still fits 64 bits. The next product does not and becomes INT64_MAX, and so does the one
    // after it. With the factor negative, the second entry is about -8.59e18 and the third would
    // be positive again, so it also ends at INT64_MAX.
    const Case cases[] = {
        {"1", "2", "5", {250, -1}},
        {"3", "2", "5", {250, 500, 1000, -1}},
        {"0", "2", "5", {-1}},
        // 10 x B x B wraps in 32 bits unsigned, as the table is defined.
        {"1", "2", "100000", {static_cast<int64_t>(uint32_t{10} * 100000u * 100000u), -1}},
        {"4", "2000000000", "65535", {kWrapped, kWrapped * 2000000000, INT64_MAX, INT64_MAX, -1}},
        {"3", "-2000000000", "65535", {kWrapped, kWrapped * -2000000000, INT64_MAX, -1}},
        {"2", "0", "5", {250, 0, -1}},
        {"2", "-1", "5", {250, -250, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.levels) + " " + c.factor + " " + c.base);
        // The table depends on all three attributes, so the changes are stacked on one text before
        // the load.
        std::string xml = variant(sample, "alliance_gift_level_max", c.levels);
        xml = variant(xml, "alliance_gift_exp_factor", c.factor);
        xml = variant(xml, "alliance_member_max_base", c.base);
        ASSERT_EQ(loadVariant(xml), 1);
        // The expected table includes the closing -1, so its position is checked along with the
        // values.
        EXPECT_EQ(entries(data()->getAllianceGiftExpTable(), static_cast<int>(c.table.size())), c.table);
    }
}

TEST_F(GameDataTest, TimesAgoAndRemaining)
{
    folders.resources.write("stringsRes.xml",
                            "<s><string name=\"sec_ago\">%d sec ago</string><string name=\"min_ago\">%d min ago</string>"
                            "<string name=\"hour_ago\">%d h ago</string><string name=\"day_ago\">%d d ago</string>"
                            "<string name=\"sec_remain\">%d s left</string><string name=\"min_remain\">%d m left</string>"
                            "<string name=\"hour_remain\">%n%s</string><string name=\"day_remain\">%d d left</string></s>");
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    struct Case
    {
        int64_t duration;
        const char* ago;
        const char* remaining;
    };
    // Durations are in milliseconds and the largest whole unit wins, rounded down: 3599999 is 59
    // minutes, one more is 1 hour. A negative duration is below a minute and so is told in
    // seconds. INT64_MAX is 106751991167 days, which becomes -622191233 in 32 bits.
    const Case cases[] = {
        {59999, "59 sec ago", "59 s left"},
        {60000, "1 min ago", "1 m left"},
        {3599999, "59 min ago", "59 m left"},
        // A downloaded text with other conversions is shown as it stands.
        {3600000, "1 h ago", "%n%s"},
        {86400000, "1 d ago", "1 d left"},
        {-5000, "-5 sec ago", "-5 s left"},
        // The count is taken as a 32-bit int, wrapping.
        {INT64_MIN, "1511828489 sec ago", "1511828489 s left"},
        {INT64_MAX, "-622191233 d ago", "-622191233 d left"},
        {int64_t{86400000} * 2147483648LL, "-2147483648 d ago", "-2147483648 d left"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GameData::formatTimeAgo(c.duration), c.ago) << c.duration;
        EXPECT_STREQ(GameData::formatTimeRemaining(c.duration), c.remaining) << c.duration;
    }
}

}  // namespace
