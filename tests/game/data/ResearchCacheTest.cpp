/*
 * Checks the table of researches and the trees that show them, loaded from the sample bundle's
 * files and from edited copies of them. Each test starts with the string, item and building tables
 * in place and loads the researches itself, then the trees where it needs them, since tree buttons
 * refer to researches by id. The tables are shared singletons, so static helpers reach them and
 * TearDown drops them again. Contents are flattened to text to compare one load with another,
 * which shows whether a failing file left the earlier data alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/CostItem.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingPrerequisiteGroup.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchData.h"
#include "data/city/ResearchGraph.h"
#include "data/city/ResearchGraphCache.h"
#include "data/city/ResearchGraphLine.h"
#include "data/city/ResearchGraphResearch.h"
#include "data/city/ResearchLevel.h"
#include "data/items/ItemCache.h"
#include "engine.h"
#include "framework/Profile.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/DataTestSupport.h"
#include "game/data/FakePlayer.h"
#include "game/data/LevelsText.h"
#include "game/data/WireBytes.h"
#include "game/data/XmlEdit.h"

namespace {

// Owns the bundle for the length of one test; as a member it is destroyed only after TearDown has
// purged the caches. Pointers from the helpers are borrowed from those caches, and a reload
// replaces the objects behind them, so look a research up again after loading, or retain it first.
class ResearchCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Research rows lean on these three tables: a cost resolves to an item, and a
        // prerequisite's text names a building. A fatal failure here skips the test body, while
        // TearDown still runs.
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
        ASSERT_EQ(BuildingCache::sharedBuildingCache()->load(), 1);
    }
    void TearDown() override
    {
        // Dropped in the reverse of the order they are loaded in, trees and researches before the
        // tables they refer to. Without this the singletons would carry one test's edited data
        // into the next.
        ResearchGraphCache::purgeSharedResearchGraphCache();
        ResearchCache::purgeSharedResearchCache();
        BuildingCache::purgeSharedBuildingCache();
        ItemCache::purgeSharedItemCache();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        // Comes last, to release what the test and the loads left autoreleased.
        CCPoolManager::sharedPoolManager()->pop();
    }

    static ResearchCache* cache() { return ResearchCache::sharedResearchCache(); }
    static ResearchGraphCache* graphs() { return ResearchGraphCache::sharedResearchGraphCache(); }
    static Research* research(int32_t id) { return cache()->getResearch(id); }

    int loadResearches(const std::string& xml)
    {
        // The downloaded copy is the one the next load reads, so a test can call this repeatedly,
        // each time with a different text. The result is that of load: 1 for success, 0 for
        // failure.
        bundle.download("researches.xml", xml);
        return cache()->load();
    }

    int loadGraphs(const std::string& xml)
    {
        // Works as loadResearches does, but leaves the research table alone; load that first if
        // the buttons are to find their researches.
        bundle.download("research_graph.xml", xml);
        return graphs()->load();
    }

    static std::string snapshot()
    {
        CCArray* researches = cache()->getResearches();
        // A cache without a list is told apart from an empty list, which gives an empty string.
        if (researches == nullptr) return "none";
        std::string s;
        for (unsigned int i = 0; i < researches->count(); ++i) {
            auto* r = static_cast<Research*>(researches->objectAtIndex(i));
            // Levels are written out by levelsText, so a change inside a level shows up in the
            // comparison, not only a change in the number of researches.
            s += std::to_string(r->getId()) + r->getName()->getCString() + r->getImage()->getCString() +
                 levelsText(r->getLevels());
        }
        return s;
    }

    // Each element of a tree as its type and position, with the research name or line extent.
    static std::vector<std::string> describe(CCArray* tree)
    {
        // The strings are copies, so a description taken before a reload can still be compared
        // after the old elements are gone.
        std::vector<std::string> lines;
        for (unsigned int i = 0; i < tree->count(); ++i) {
            auto* graph = static_cast<ResearchGraph*>(tree->objectAtIndex(i));
            char text[128];
            // Two decimals keep float rounding out of the comparison: a position of 0.2 is written
            // as 0.20.
            std::snprintf(text, sizeof text, "%d %.2f,%.2f", graph->getType(), graph->getPosX(),
                          graph->getPosY());
            std::string line = text;
            // The class decides what is added, not the type number. A button whose research is
            // unknown gets " -", so it stays visible in the result instead of being dereferenced
            // as null.
            if (auto* button = dynamic_cast<ResearchGraphResearch*>(graph)) {
                line += button->getResearch() != nullptr
                            ? std::string(" ") + button->getResearch()->getName()->getCString()
                            : std::string(" -");
            } else if (auto* connector = dynamic_cast<ResearchGraphLine*>(graph)) {
                std::snprintf(text, sizeof text, " to %.2f,%.2f", connector->getPosXEnd(),
                              connector->getPosYEnd());
                line += text;
            }
            lines.push_back(line);
        }
        return lines;
    }

    SampleBundle bundle;
    const std::string sample = SampleBundle::sampleFile("researches.xml");
    const std::string graphSample = SampleBundle::sampleFile("research_graph.xml");
};

TEST_F(ResearchCacheTest, TheSampleResearches)
{
    // The figures below are those of the shipped sample, so editing the sample's researches means
    // editing them too.
    ASSERT_EQ(cache()->load(), 1);
    ASSERT_EQ(cache()->getResearches()->count(), 9u);
    Research* knighthood = research(102);
    ASSERT_NE(knighthood, nullptr);
    EXPECT_STREQ(knighthood->getName()->getCString(), "Knighthood");
    EXPECT_STREQ(knighthood->getImage()->getCString(), "research_knight.png");
    ASSERT_EQ(knighthood->getLevels()->count(), 3u);
    auto* first = static_cast<ResearchLevel*>(knighthood->getLevels()->objectAtIndex(0));
    EXPECT_EQ(first->getLevel(), 1);
    EXPECT_EQ(first->getDuration(), 120000);
    EXPECT_EQ(first->getCosts()->count(), 2u);
    // The two conditions are separate groups, and both have to be met before the level opens; the
    // next test goes through the combinations.
    ASSERT_EQ(first->getPrerequisiteGroups()->count(), 2u);
    EXPECT_EQ(
        static_cast<BuildingPrerequisiteGroup*>(first->getPrerequisiteGroups()->objectAtIndex(0))->getText(),
        "Academy Lv1");
    EXPECT_EQ(
        static_cast<BuildingPrerequisiteGroup*>(first->getPrerequisiteGroups()->objectAtIndex(1))->getText(),
        "Drill Lv1");
    auto* unlock = static_cast<Effect*>(first->getEffects()->objectAtIndex(0));
    EXPECT_EQ(unlock->getType(), 46);
    EXPECT_EQ(unlock->getParam(), 2);
    // An id the table lacks gives null, not an empty research.
    EXPECT_EQ(research(999), nullptr);

    // Drill's top level also takes two books.
    auto* top = static_cast<ResearchLevel*>(research(101)->getLevels()->objectAtIndex(2));
    ASSERT_EQ(top->getCosts()->count(), 3u);
    // The cast tells an item cost from the other kinds, and a non-null item shows that id 600 was
    // found in the item table loaded by SetUp.
    auto* books = dynamic_cast<CostItem*>(top->getCosts()->objectAtIndex(2));
    ASSERT_NE(books, nullptr);
    ASSERT_NE(books->getItem(), nullptr);
    EXPECT_EQ(books->getId(), 600);
    EXPECT_EQ(books->getAmount(), 2);

    const std::string loaded = snapshot();
    // Held across the reload on purpose. A count of 1 afterwards means that the cache let go of
    // the old object and only this reference is left; a higher count would mean that the first
    // load's data leaks.
    knighthood->retain();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), loaded);
    EXPECT_EQ(knighthood->retainCount(), 1u);
    knighthood->release();
}

TEST_F(ResearchCacheTest, TheNextLevelNeedsEveryGroupOfItsPrerequisites)
{
    ASSERT_EQ(cache()->load(), 1);
    // Knighthood's first level: the academy at 1, and Drill at 1.
    struct Case
    {
        int32_t level, academy, drill;
        bool available;
    };
    // The level is the one the player already has, so 0 asks about the first level. At 1 the
    // second level wants the academy at 2 and no longer asks for Drill: {1, 2, 0} passes and {1,
    // 1, 0} does not. At 3, the last level, and beyond it nothing is left to require and the
    // answer is true, while -1 is refused however high the rest is.
    const Case cases[] = {
        {0, 1, 1, true},  {0, 1, 0, false}, {0, 0, 1, false}, {1, 2, 0, true},
        {1, 1, 0, false}, {3, 0, 0, true},  {7, 0, 0, true},  {-1, 9, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.academy) + " " +
                     std::to_string(c.drill));
        FakePlayer player;
        // Knighthood is 102 and Drill 101; the academy is building type 7. A fresh player for each
        // case keeps levels from carrying over.
        player.researches = {{102, c.level}, {101, c.drill}};
        player.buildings = {{7, c.academy}};
        EXPECT_EQ(research(102)->isNextLevelAvailable(player), c.available);
    }

    // A first level without prerequisites is open from the start.
    const std::string open = XmlEdit::replaceFirst(
        sample, "<prerequisite type=\"build_level\" param=\"7\" sub_param=\"1\" group=\"1\"/>", "");
    // Removing the prerequisite leaves Drill's first level with none, so even a player without
    // buildings or researches may start it.
    ASSERT_EQ(loadResearches(open), 1);
    EXPECT_TRUE(research(101)->isNextLevelAvailable(FakePlayer()));
}

TEST_F(ResearchCacheTest, ThePlayersResearchStaysWithinItsLevels)
{
    ASSERT_EQ(cache()->load(), 1);
    struct Case
    {
        int32_t id, level;
        int32_t current;  // 0 for none
        int32_t maxLevel;
    };
    // Research 301 has three levels. Levels 1 to 3 give the matching entry, while 0, 4 and the
    // negative ones give null instead of reading outside the list. Id 555 is not in the table, so
    // it has no research, no current level and a maximum of 0.
    const Case cases[] = {
        {301, 0, 0, 3},  {301, 1, 1, 3},         {301, 3, 3, 3}, {301, 4, 0, 3},
        {301, -5, 0, 3}, {301, INT32_MIN, 0, 3}, {555, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.level));
        // The record is two integers, the id first and then the level. The buffer belongs to the
        // test and is released below.
        MISocketBuffer* buffer = int32Bytes({c.id, c.level});
        auto* data = new ResearchData();
        data->readFromBuffer(buffer);
        EXPECT_EQ(data->getResearch(), research(c.id));
        // The level is kept as received, even when it is -5; only the lookup of the current level
        // checks the range.
        EXPECT_EQ(data->getLevel(), c.level);
        ResearchLevel* current = data->getCurrentLevel();
        EXPECT_EQ(current != nullptr ? current->getLevel() : 0, c.current);
        EXPECT_EQ(data->getMaxLevel(), c.maxLevel);
        data->release();
        buffer->release();
    }

    // The effect of the third level serves as a pattern to find its counterpart at another level.
    // The index counts from 0, so 1 means the second level, where the counterpart's param is 50.
    // Indexes of -1, 3 and INT32_MAX lie outside the three levels and give null, as does a
    // research that has no such effect.
    Research* siege = research(104);
    auto* attack = static_cast<Effect*>(
        static_cast<ResearchLevel*>(siege->getLevels()->objectAtIndex(2))->getEffects()->objectAtIndex(1));
    for (int32_t index : {-1, 3, INT32_MAX}) EXPECT_EQ(siege->findEffectAtLevel(index, attack), nullptr);
    ASSERT_NE(siege->findEffectAtLevel(1, attack), nullptr);
    EXPECT_EQ(siege->findEffectAtLevel(1, attack)->getParam(), 50);
    EXPECT_EQ(research(301)->findEffectAtLevel(0, attack), nullptr);
}

TEST_F(ResearchCacheTest, FailingRecordsAndBadFiles)
{
    ASSERT_EQ(cache()->load(), 1);
    const std::string loaded = snapshot();
    // An empty file, a tag cut short and half of the sample cannot be parsed. Load then reports 0
    // before touching the table, so the snapshot stays the same.
    for (const std::string& bad :
         {std::string(), std::string("<researches><research"), sample.substr(0, sample.size() / 2)}) {
        EXPECT_EQ(loadResearches(bad), 0);
        EXPECT_EQ(snapshot(), loaded);
    }

    struct Case
    {
        const char* anchor;
        const char* name;
        const char* log;
        unsigned int kept;
    };
    // These files parse, but one record lacks a required attribute. Unlike an unparsable file,
    // such a file does replace the table: load reports 0 and the cache holds 2 researches, or 4
    // when the anchor is 201, out of the sample's 9. A fault in a nested level, prerequisite or
    // effect fails the research around it in the same way.
    const Case cases[] = {
        {"<research id=\"103\"", "id", "Research failed to init", 2},
        {"<research id=\"103\"", "name_res_id", "Research failed to init", 2},
        {"<research id=\"103\"", "image", "Research failed to init", 2},
        {"<research id=\"103\"", "duration", "ResearchLevel failed to init", 2},
        {"<research id=\"103\"", "group", "BuildingPrerequisite failed to init", 2},
        {"<effect type=\"troop_speed\"", "sub_param", "Effect failed to init", 2},
        {"<research id=\"201\"", "param", "ResearchLevel failed to init", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.name);
        // Capturing starts before the load and is new for each case, so a message from an earlier
        // case cannot satisfy the check.
        CapturedLog log;
        const int result = loadResearches(XmlEdit::dropAttribute(sample, c.anchor, c.name));
        const std::string text = log.take();
        EXPECT_EQ(result, c.kept == 9 ? 1 : 0);
        EXPECT_NE(text.find(c.log), std::string::npos);
        EXPECT_EQ(cache()->getResearches()->count(), c.kept);
    }

    // A rejected cost is left out; a number that does not fit reads as 0.
    const size_t at = sample.find("<research id=\"302\"");
    // Cutting the text at research 302 makes its own cost the first one the edit meets; the part
    // before the cut is put back unchanged.
    std::string xml = sample.substr(0, at) + XmlEdit::setAttribute(sample.substr(at), "<cost", "type", "gem");
    xml = XmlEdit::setAttribute(xml, "<research id=\"303\"", "duration", "1e5");
    ASSERT_EQ(loadResearches(xml), 1);
    EXPECT_EQ(static_cast<ResearchLevel*>(research(302)->getLevels()->objectAtIndex(0))
                  ->getPrerequisiteGroups()
                  ->count(),
              1u);
    // The text "1e5" is read as neither 100000 nor 1, and it does not fail the load either.
    EXPECT_EQ(static_cast<ResearchLevel*>(research(303)->getLevels()->objectAtIndex(0))->getDuration(), 0);
}

TEST_F(ResearchCacheTest, TheSampleTrees)
{
    // Asking before any load gives null, even for a valid tree number.
    EXPECT_EQ(graphs()->getGraph(1), nullptr);
    ASSERT_EQ(cache()->load(), 1);
    ASSERT_EQ(graphs()->load(), 1);
    EXPECT_EQ(graphs()->getGraph(0), graphs()->getTroopGraphs());
    EXPECT_EQ(graphs()->getGraph(1), graphs()->getTrapGraphs());
    EXPECT_EQ(graphs()->getGraph(2), graphs()->getResourceGraphs());
    for (int32_t tree : {3, -1, INT32_MIN}) EXPECT_EQ(graphs()->getGraph(tree), nullptr);
    // Type 2 is a research button and type 1 a line. The line runs from 0.29 to 0.71, between the
    // buttons at 0.20 and 0.80.
    EXPECT_EQ(describe(graphs()->getTrapGraphs()),
              (std::vector<std::string>{"2 0.20,0.50 Sharp Spikes", "1 0.29,0.50 to 0.71,0.50",
                                        "2 0.80,0.50 Deep Pits"}));
    EXPECT_EQ(graphs()->getTroopGraphs()->count(), 6u);
    EXPECT_EQ(graphs()->getResourceGraphs()->count(), 6u);

    // Every research of the table has a button in one tree.
    std::vector<int32_t> buttons;
    // The trees hold 6, 3 and 6 elements, 15 together; 9 of them are buttons, as many as the table
    // has researches, and the cast passes over the rest.
    for (int32_t tree = 0; tree < 3; ++tree) {
        CCArray* list = graphs()->getGraph(tree);
        for (unsigned int i = 0; i < list->count(); ++i) {
            if (auto* button = dynamic_cast<ResearchGraphResearch*>(list->objectAtIndex(i))) {
                ASSERT_NE(button->getResearch(), nullptr);
                buttons.push_back(button->getResearch()->getId());
            }
        }
    }
    EXPECT_EQ(buttons.size(), cache()->getResearches()->count());

    // A second load gives the same trees.
    const auto troop = describe(graphs()->getTroopGraphs());
    // Had the load added to the lists instead of replacing them, the description would now be
    // twice as long.
    ASSERT_EQ(graphs()->load(), 1);
    EXPECT_EQ(describe(graphs()->getTroopGraphs()), troop);
}

TEST_F(ResearchCacheTest, GraphElementsThatCannotBeReadAreLeftOut)
{
    // Each element tries one variation: a missing position, line end, type or research id, an
    // unknown type, an unknown research, and a tag that belongs to none of the three trees. Two
    // lines are complete, one vertical and one horizontal, and serve to check the geometry.
    const std::string xml =
        "<research_graph>"
        "<research_graph_troop type=\"research\" pos_y=\"0.4\" research_id=\"101\"/>"
        "<research_graph_troop type=\"line\" pos_x=\"0.2\" pos_y=\"0.5\" pos_x_end=\"0.2\"/>"
        "<research_graph_troop type=\"line\" pos_x=\"0.2\" pos_y=\"0.5\" pos_x_end=\"0.2\" "
        "pos_y_end=\"0.3\"/>"
        "<research_graph_trap pos_x=\"0.1\" pos_y=\"0.1\"/>"
        "<research_graph_trap type=\"circle\" pos_x=\"0.1\" pos_y=\"0.1\"/>"
        "<research_graph_trap type=\"research\" pos_x=\"0.1\" pos_y=\"0.1\" research_id=\"4040\"/>"
        "<research_graph_trap type=\"research\" pos_x=\"0.1\" pos_y=\"0.1\"/>"
        "<research_graph_resource type=\"line\" pos_x=\"0.1\" pos_y=\"0.6\" pos_x_end=\"0.7\" "
        "pos_y_end=\"0.6\"/>"
        "<research_graph_resource type=\"node\" pos_x=\"0.3\"/>"
        "<research_graph_wonder type=\"node\" pos_x=\"0.3\" pos_y=\"0.3\"/>"
        "</research_graph>";
    ASSERT_EQ(cache()->load(), 1);
    CapturedLog log;
    // Elements that are left out do not fail the load, in contrast to the research table, where
    // one bad record makes it report 0.
    ASSERT_EQ(loadGraphs(xml), 1);
    const std::string text = log.take();
    for (const char* line : {"ResearchGraph failed to init", "ResearchGraphLine failed to init",
                             "no graph type!!", "wrong graph type!!", "ResearchGraphResearch failed to init"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // The button without its x stays, at (0, 0); the line without its end goes.
    EXPECT_EQ(describe(graphs()->getTroopGraphs()),
              (std::vector<std::string>{"2 0.00,0.00 Drill", "1 0.20,0.50 to 0.20,0.30"}));
    auto* vertical = static_cast<ResearchGraphLine*>(graphs()->getTroopGraphs()->objectAtIndex(1));
    EXPECT_FALSE(vertical->isHorizontal());
    // The length is signed, end minus start: 0.3 - 0.5 = -0.2, so code that needs a size must
    // allow for a negative value. The middle is the mean of both ends, (0.5 + 0.3) / 2 = 0.4.
    EXPECT_FLOAT_EQ(vertical->getLength(), -0.2f);
    EXPECT_FLOAT_EQ(vertical->getMidX(), 0.2f);
    EXPECT_FLOAT_EQ(vertical->getMidY(), 0.4f);

    // A button naming a research the table lacks has none.
    EXPECT_EQ(describe(graphs()->getTrapGraphs()), (std::vector<std::string>{"2 0.10,0.10 -"}));

    auto* horizontal = static_cast<ResearchGraphLine*>(graphs()->getResourceGraphs()->objectAtIndex(0));
    EXPECT_TRUE(horizontal->isHorizontal());
    // Along x this time: 0.7 - 0.1 = 0.6, with the middle at (0.1 + 0.7) / 2 = 0.4.
    EXPECT_FLOAT_EQ(horizontal->getLength(), 0.6f);
    EXPECT_FLOAT_EQ(horizontal->getMidX(), 0.4f);
    // Only the line is left; the node without pos_y was dropped.
    EXPECT_EQ(graphs()->getResourceGraphs()->count(), 1u);

    // A file that cannot be read keeps the trees.
    const auto trees = describe(graphs()->getTroopGraphs());
    EXPECT_EQ(loadGraphs("<research_graph><research_graph_troop"), 0);
    EXPECT_EQ(describe(graphs()->getTroopGraphs()), trees);
}

}  // namespace
