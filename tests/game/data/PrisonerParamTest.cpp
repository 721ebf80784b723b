/*
 * Checks the prisoner constants and the prestige levels read from prisoner_param.xml. The file
 * gives each level a requirement on top of the level before; the loaded levels hold the running
 * totals, and a prestige value is matched against those totals. Most tests build small files from
 * kRoot and level(), load them through loadFrom(), and compare totals() and the lookups. Failures
 * come in two kinds: a bad root leaves the former constants and levels, while a bad level leaves
 * the new levels read before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/StringResCache.h"
#include "data/city/PrisonerParam.h"
#include "data/city/PrisonerPrestigeLevel.h"
#include "engine.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"

namespace {

class PrisonerParamTest : public testing::Test
{
protected:
    // The parameters and the string table are shared objects, so they are dropped after a test;
    // otherwise the checks made before the first load would see an earlier test's levels. The pool
    // is popped to release what the test autoreleased.
    void TearDown() override
    {
        PrisonerParam::purgeSharedPrisonerParam();
        StringResCache::purgeSharedStringResCache();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static PrisonerParam* param() { return PrisonerParam::sharedPrisonerParam(); }

    // The totals of the levels.
    static std::vector<int> totals()
    {
        std::vector<int> result;
        CCArray* levels = param()->getPrestigeLevels();
        // Before the first load the list is null, not empty; both give an empty vector here.
        for (unsigned int i = 0; levels != nullptr && i < levels->count(); ++i)
            result.push_back(
                static_cast<PrisonerPrestigeLevel*>(levels->objectAtIndex(i))->getPrestigeRequirement());
        return result;
    }

    // Turns a missing level into 0 so that a table of plain numbers can express it. None of the
    // levels passed through here is numbered 0.
    static int levelOf(PrisonerPrestigeLevel* level) { return level != nullptr ? level->getLevel() : 0; }

    // An element with the four attributes a level must have. The requirement is the step from the
    // level before, not the total, so steps 10 and 100 give totals 10 and 110.
    static std::string level(int number, const std::string& requirement)
    {
        return "<prestige_level name_res_id=\"n\" image=\"p.png\" level=\"" + std::to_string(number) +
               "\" prestige_requirement=\"" + requirement + "\"/>";
    }

    static const std::string kRoot;
};

// The four attributes a root must have, with values unlike the sample's. Keep the quoted 7 unique
// in this text, since the last test searches for it to replace the divisor.
const std::string PrisonerParamTest::kRoot =
    "execute_time_base=\"1000\" escape_time=\"2000\" captured_troop_size_ratio_penalty=\"300\" "
    "rescue_cost_denominator=\"7\"";

TEST_F(PrisonerParamTest, TheSampleConstantsAndCumulativeLevels)
{
    SampleBundle bundle;
    EXPECT_EQ(param()->getPrestigeLevels(), nullptr);
    EXPECT_EQ(param()->getPrestigeLevel(500), nullptr);
    EXPECT_EQ(param()->getNextPrestigeLevel(500), nullptr);
    // The level names come from the string table, so it is loaded first; the check for "Baron"
    // depends on it.
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    ASSERT_EQ(param()->load(), 1);
    EXPECT_EQ(param()->getExecuteTimeBase(), 86400000);
    EXPECT_EQ(param()->getEscapeTime(), 259200000);
    EXPECT_EQ(param()->getCapturedTroopSizeRatioPenalty(), 200);
    EXPECT_EQ(param()->getRescueCostDenominator(), 10);
    EXPECT_EQ(totals(), (std::vector<int>{0, 100, 250}));
    // One below the third total of 250, so the second level, reached from 100 on, still holds.
    PrisonerPrestigeLevel* baron = param()->getPrestigeLevel(249);
    ASSERT_NE(baron, nullptr);
    EXPECT_STREQ(baron->getName()->getCString(), "Baron");
    EXPECT_STREQ(baron->getImage()->getCString(), "prestige_2.png");
    EXPECT_EQ(baron->getEffects()->count(), 2u);

    ASSERT_EQ(param()->load(), 1);
    // The running total starts again from 0 on a second load; carried on from 250 it would give
    // 250, 350 and 500.
    EXPECT_EQ(totals(), (std::vector<int>{0, 100, 250}));
}

TEST_F(PrisonerParamTest, TheLevelReachedAndTheNextOne)
{
    GameFolders folders;
    ASSERT_EQ(loadFrom(folders, "prisoner_param.xml",
                       dataFile("prisoner_param", level(1, "10") + level(2, "100") + level(3, "150"), kRoot),
                       param()),
              1);
    // The steps 10, 100 and 150 add up to 10, then 10 + 100 = 110, then 110 + 150 = 260.
    EXPECT_EQ(totals(), (std::vector<int>{10, 110, 260}));
    struct Case
    {
        int prestige;
        int reached;  // 0: none
        int next;     // 0: none
    };
    // Below the first total no level is reached (a downloaded file may start above 0: the top
    // title and its effects would count for a new player), and none is next.
    const Case cases[] = {{-5, 0, 0},  {0, 0, 0},   {9, 0, 0},   {10, 1, 2},        {109, 1, 2},
                          {110, 2, 3}, {259, 2, 3}, {260, 3, 0}, {2147483647, 3, 0}};
    // The values sit on both sides of each total: 109 is still level 1 and 110 is level 2. From
    // 260 up to the largest int the last level holds and nothing comes next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prestige);
        EXPECT_EQ(levelOf(param()->getPrestigeLevel(c.prestige)), c.reached);
        EXPECT_EQ(levelOf(param()->getNextPrestigeLevel(c.prestige)), c.next);
    }

    // The next level is the entry the reached level's number places, whatever its own number;
    // a number past the list or below 0 places none.
    ASSERT_EQ(loadFrom(folders, "prisoner_param.xml",
                       dataFile("prisoner_param", level(2, "0") + level(7, "5") + level(-3, "5") + level(1, "5"),
                                kRoot),
                       param()),
              1);
    // The totals are 0, 5, 10 and 15. Prestige 0 reaches the entry numbered 2, and index 2 of the
    // list is the entry numbered -3. Prestige 5 reaches number 7, past the four entries, and 10
    // reaches -3, so both give null. Prestige 15 reaches number 1, and index 1 is the entry
    // numbered 7.
    EXPECT_EQ(levelOf(param()->getNextPrestigeLevel(0)), -3);
    EXPECT_EQ(param()->getNextPrestigeLevel(5), nullptr);
    EXPECT_EQ(param()->getNextPrestigeLevel(10), nullptr);
    EXPECT_EQ(levelOf(param()->getNextPrestigeLevel(15)), 7);

    // A file without levels is a valid load. It replaces the four levels above, one of which had a
    // total of 0 and would still be found.
    ASSERT_EQ(loadFrom(folders, "prisoner_param.xml", dataFile("prisoner_param", "", kRoot), param()), 1);
    EXPECT_EQ(param()->getPrestigeLevel(0), nullptr);
    EXPECT_EQ(param()->getNextPrestigeLevel(0), nullptr);
}

TEST_F(PrisonerParamTest, BadRootsKeepEverythingBadLevelsKeepThoseBefore)
{
    GameFolders folders;
    const std::string good = dataFile("prisoner_param", level(1, "0") + level(2, "50"), kRoot);
    ASSERT_EQ(loadFrom(folders, "prisoner_param.xml", good, param()), 1);

    // A root attribute left out.
    std::vector<std::string> roots;
    // The helper works on a whole tag, so the attributes are wrapped in one. Taking the text from
    // position 3 drops "<x ", and the length of 4 less drops the closing bracket as well.
    for (const auto& [name, cut] : withoutEachAttribute("<x " + kRoot + ">"))
        roots.push_back(cut.substr(3, cut.size() - 4));
    ASSERT_EQ(roots.size(), 4u);
    for (const std::string& root : roots) {
        SCOPED_TRACE(root);
        CapturedLog log;
        // The level in the rejected file asks for 900, so the totals would show it if the levels
        // had been replaced.
        EXPECT_EQ(loadFrom(folders, "prisoner_param.xml", dataFile("prisoner_param", level(1, "900"), root),
                           param()),
                  0);
        EXPECT_NE(log.take().find("PrisonerParam failed to init"), std::string::npos);
        EXPECT_EQ(param()->getRescueCostDenominator(), 7);
        EXPECT_EQ(totals(), (std::vector<int>{0, 50}));
    }

    std::vector<std::string> seconds;
    for (const auto& [name, cut] : withoutEachAttribute(level(2, "5"))) seconds.push_back(cut);
    // Added to the first level's 3, this passes the largest int, so the level is refused instead
    // of wrapping to a negative total.
    seconds.push_back(level(2, "2147483647"));
    seconds.push_back(
        "<prestige_level name_res_id=\"n\" image=\"p\" level=\"2\" "
        "prestige_requirement=\"1\"><effect/></prestige_level>");
    for (const std::string& second : seconds) {
        SCOPED_TRACE(second);
        CapturedLog log;
        EXPECT_EQ(
            loadFrom(folders, "prisoner_param.xml",
                     dataFile("prisoner_param", level(1, "3") + second + level(3, "1"), kRoot), param()),
            0);
        EXPECT_NE(log.take().find("PrisonerParam failed to init"), std::string::npos);
        // The first level of the new file stays with its total of 3, and the valid third level is
        // not read after the failure.
        EXPECT_EQ(totals(), (std::vector<int>{3}));
    }
    // Falling totals may run out of the range the other way.
    {
        CapturedLog log;
        // -3 - 2147483647 is -2147483650, two below the smallest int.
        const std::string falling = level(1, "-3") + level(2, "-2147483647") + level(3, "1");
        EXPECT_EQ(loadFrom(folders, "prisoner_param.xml", dataFile("prisoner_param", falling, kRoot), param()), 0);
        EXPECT_NE(log.take().find("PrisonerParam failed to init"), std::string::npos);
        EXPECT_EQ(totals(), (std::vector<int>{-3}));
    }

    // A divisor of 0 or below and falling totals load as they stand: the price guards its
    // division, and the levels are found by their totals.
    std::string noDivisor = kRoot;
    // The search includes the quotes, so three characters are replaced and the attribute stays
    // well formed.
    noDivisor.replace(noDivisor.find("\"7\""), 3, "\"0\"");
    ASSERT_EQ(loadFrom(folders, "prisoner_param.xml",
                       dataFile("prisoner_param", level(1, "3") + level(2, "-1"), noDivisor), param()),
              1);
    EXPECT_EQ(param()->getRescueCostDenominator(), 0);
    // A negative step is accepted as long as the sum fits: 3 - 1 = 2.
    EXPECT_EQ(totals(), (std::vector<int>{3, 2}));
}

}  // namespace
