/*
 * Loads feature_unlock.xml into the shared FeatureUnlockCache and checks the entries it then
 * holds, the features it calls open and the tip groups it picks. The first fixture turns the cache
 * into text lines, so a whole load compares with one expected list. The rules fixture loads one
 * fixed file in SetUp, and its tests then vary a FakeGame, which registers itself as the cache's
 * source of game state while it lives. The last fixture asks the sample file for its tips with the
 * layer ids the screens use. The caches are shared across tests, so each fixture purges them in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/StringResCache.h"
#include "data/features/FeaturePointer.h"
#include "data/features/FeatureTip.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlock.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/features/FeatureUnlockLevel.h"
#include "data/features/FeatureUnlockSource.h"
#include "engine.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "screens/common/ScreenTags.h"
#include "screens/worldmap/WorldMapMainLayer.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"
#include "support/SampleDataFiles.h"

namespace {

class FeatureUnlockCacheTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The cache is a singleton: without the purge, the entries of one test would still be
        // there when the next one starts. The pop then lets go of objects autoreleased during the
        // test.
        FeatureUnlockCache::purgeSharedFeatureUnlockCache();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static FeatureUnlockCache* cache() { return FeatureUnlockCache::sharedFeatureUnlockCache(); }

    // "building@level: feature ..." per entry, then "group id/layer/type/param/sub: tip ..." per
    // group, a tip as "x,y" and "->x,y" for its pointer.
    static std::vector<std::string> contents()
    {
        // A null list adds no lines, just like an empty one. Tests that must tell the two apart
        // ask the getters directly.
        std::vector<std::string> lines;
        CCArray* levels = cache()->getFeatureUnlockLevels();
        for (unsigned int i = 0; levels != nullptr && i < levels->count(); ++i) {
            auto* level = static_cast<FeatureUnlockLevel*>(levels->objectAtIndex(i));
            std::string line =
                std::to_string(level->getBuildingId()) + "@" + std::to_string(level->getLevel()) + ":";
            // Features are written in stored order, so the expected text also fixes their order:
            // "0@3: 6 1" is building 0 at level 3 with feature 6 before feature 1.
            for (unsigned int j = 0; j < level->getUnlocks()->count(); ++j)
                line += " " +
                        std::to_string(
                            static_cast<FeatureUnlock*>(level->getUnlocks()->objectAtIndex(j))->getFeature());
            lines.push_back(line);
        }
        CCArray* groups = cache()->getFeatureTipGroups();
        for (unsigned int i = 0; groups != nullptr && i < groups->count(); ++i) {
            auto* group = static_cast<FeatureTipGroup*>(groups->objectAtIndex(i));
            std::string line =
                "group " + std::to_string(group->getId()) + "/" + std::to_string(group->getLayerId()) + "/" +
                std::to_string(group->getRequirementType()) + "/" + std::to_string(group->getParam()) + "/" +
                std::to_string(group->getSubParam()) + ":";
            for (unsigned int j = 0; j < group->getTips()->count(); ++j) {
                auto* tip = static_cast<FeatureTip*>(group->getTips()->objectAtIndex(j));
                line += " " + number(tip->getPosX()) + "," + number(tip->getPosY());
                // A pointer is optional. "0.5,0.4->0.5,0.7" is a tip with one, "0.5,0.5" a tip
                // without.
                if (tip->getPointer() != nullptr)
                    line += "->" + number(tip->getPointer()->getPosX()) + "," +
                            number(tip->getPointer()->getPosY());
            }
            lines.push_back(line);
        }
        return lines;
    }

    static std::string number(float value)
    {
        char text[32];
        // %g rounds to six significant digits, so the float nearest to 0.1 prints as "0.1" and the
        // expected lists can use the numbers as the file writes them.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }

    static const std::string kRoot;
};

// The three attributes the root element must have. A load without one of them returns 0, so every
// file meant to load carries this text.
const std::string FeatureUnlockCacheTest::kRoot =
    "share_stronghold_level=\"6\" rate_stronghold_level=\"5\" bind_account_stronghold_level=\"4\"";

TEST_F(FeatureUnlockCacheTest, TheSampleLevelsAndTipGroups)
{
    SampleBundle bundle;
    // Before any load the list exists and is empty. After a load that fails on the root attributes
    // it is null instead.
    EXPECT_EQ(cache()->getFeatureUnlockLevels()->count(), 0u);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(cache()->getShareStrongholdLevel(), 6);
    EXPECT_EQ(cache()->getRateStrongholdLevel(), 5);
    EXPECT_EQ(cache()->getBindAccountStrongholdLevel(), 4);
    // The third number of a group is its requirement as requirementFromName counts it: "group
    // 5/6300000/2/1/101" is a quest group (2) with param 1 and sub_param 101.
    const std::vector<std::string> expected{
        "0@2: 0 9",
        "0@3: 6 1",
        "group 1/400000/3/0/0: 0.5,0.6 0.5,0.4->0.5,0.7 0.5,0.5",
        "group 2/6400000/3/0/0: 0.1,0.7",
        "group 3/2600000/3/0/0: 0.5,0.5->0.3,0.4",
        "group 4/2200000/4/1001/0: 0.3,0.7",
        "group 5/6300000/2/1/101: 0.5,0.3",
        "group 6/2200000/5/2001/0: 0.5,0.5",
    };
    EXPECT_EQ(contents(), expected);
    // Index 0 is feature 6, as the line "0@3: 6 1" above gives the order.
    FeatureUnlock* alliance =
        static_cast<FeatureUnlock*>(cache()->getFeatureUnlockLevel(0, 3)->getUnlocks()->objectAtIndex(0));
    EXPECT_STREQ(alliance->getName()->getCString(), "Alliance");
    EXPECT_STREQ(alliance->getImage()->getCString(), "feature_alliance.png");
    // The lookup needs the exact pair. Building 0 has entries at levels 2 and 3, so level 4 gives
    // null rather than the nearest entry below.
    EXPECT_EQ(cache()->getFeatureUnlockLevel(0, 4), nullptr);
    EXPECT_EQ(cache()->getFeatureUnlockLevel(1, 5), nullptr);
    // Feature 1 stands second in its entry, so the search has to go through all unlocks of a level
    // and not just the first.
    EXPECT_EQ(cache()->findUnlockLevelOf(1), cache()->getFeatureUnlockLevel(0, 3));
    // 12 is a valid feature number that no entry lists, and -1 is what an unknown name becomes.
    // Neither finds an entry.
    EXPECT_EQ(cache()->findUnlockLevelOf(12), nullptr);
    EXPECT_EQ(cache()->findUnlockLevelOf(-1), nullptr);
    EXPECT_STREQ(static_cast<FeatureTip*>(cache()->getFeatureTipGroup(2)->getTips()->objectAtIndex(0))
                     ->getText()
                     ->getCString(),
                 "This is the world map. Tap a tile to send an army there.");
    EXPECT_EQ(cache()->getFeatureTipGroup(7), nullptr);

    // A second load replaces the entries. If it appended them, contents() would give sixteen lines
    // instead of eight.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(contents(), expected);
}

TEST_F(FeatureUnlockCacheTest, NamesOfFeaturesAndRequirements)
{
    const auto& features = SampleDataFiles::kFeatureNames;
    // The numbers skip 2, so a name's position is not its feature number: features[2] is 3. The
    // two arrays must stay in the same order.
    const int numbers[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i)
        EXPECT_EQ(FeatureUnlock::featureFromName(features[i]), numbers[i]);
    for (const char* unknown : {"", "Campaign", "castle", "2"}) {
        // A new log for each name, so a message left by an earlier name cannot satisfy this check.
        CapturedLog log;
        EXPECT_EQ(FeatureUnlock::featureFromName(unknown), -1);
        EXPECT_NE(log.take().find(std::string("wrong feature:") + unknown), std::string::npos);
    }
    EXPECT_EQ(FeatureUnlock::featureFromName(nullptr), -1);

    const char* const requirements[] = {"building", "quest", "first_time", "item", "gem"};
    // Requirements count from 1 in this order: building 1, quest 2, first_time 3, item 4, gem 5.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FeatureTipGroup::requirementFromName(requirements[i]), i + 1);
    CapturedLog log;
    EXPECT_EQ(FeatureTipGroup::requirementFromName("firsttime"), -1);
    EXPECT_EQ(FeatureTipGroup::requirementFromName(nullptr), -1);
    // Unlike an unknown feature, an unknown requirement gives -1 without writing to the log.
    EXPECT_EQ(log.take(), "");
}

TEST_F(FeatureUnlockCacheTest, ALaterPointerReplacesAnEarlierAndBadNumbersReadAsZero)
{
    GameFolders folders;
    // Each value here is bad in its own way: "odd" is no requirement, "x" and "nan" are not usable
    // numbers, 99999999999 does not fit 32 bits and 1e99 does not fit a float. The spaces around
    // 4.5 are harmless.
    const std::string group =
        "<feature_tip_group id=\"1\" layer_id=\"2\" requirement_type=\"odd\" param=\"x\" "
        "sub_param=\"99999999999\">"
        "<feature_tip text=\"t\" pos_x=\"nan\" pos_y=\"1e99\"><feature_pointer pos_x=\"1\" pos_y=\"2\"/>"
        "<feature_pointer pos_x=\"3\" pos_y=\" 4.5 \"/></feature_tip></feature_tip_group>";
    ASSERT_EQ(loadFrom(folders, "feature_unlock.xml", dataFile("feature_unlock", group, kRoot), cache()), 1);
    // The requirement becomes -1 and the bad numbers 0, and the group still loads. Of the two
    // pointers the tip keeps the second, 3,4.5.
    EXPECT_EQ(contents(), (std::vector<std::string>{"group 1/2/-1/0/0: 0,0->3,4.5"}));
}

TEST_F(FeatureUnlockCacheTest, EachMissingAttributeFailsItsEntryAndKeepsTheOnesBefore)
{
    GameFolders folders;
    const std::string level =
        "<feature_unlock_level building_id=\"0\" level=\"3\"><feature_unlock image=\"i\" name=\"n\" "
        "feature=\"casino\"/></feature_unlock_level>";
    const std::string group =
        "<feature_tip_group id=\"1\" layer_id=\"2\" requirement_type=\"item\" param=\"5\" "
        "sub_param=\"0\"><feature_tip text=\"t\" pos_x=\"1\" pos_y=\"2\"><feature_pointer "
        "pos_x=\"1\" pos_y=\"2\"/></feature_tip></feature_tip_group>";
    ASSERT_EQ(
        loadFrom(folders, "feature_unlock.xml", dataFile("feature_unlock", level + group, kRoot), cache()),
        1);
    // Two lines: loaded[0] is the level, "0@3: 1", and loaded[1] the group, "group 1/2/4/5/0:
    // 1,2->1,2".
    const std::vector<std::string> loaded = contents();

    // A file that does not read keeps everything.
    for (const char* bad : {"", "<feature_unlock share_stronghold_level=\"1\"", "<?xml version=\"1.0\"?>"}) {
        EXPECT_EQ(loadFrom(folders, "feature_unlock.xml", bad, cache()), 0);
        EXPECT_EQ(contents(), loaded);
    }
    // A root attribute left out leaves no entries: every feature is open and no tip shows.
    for (const auto& [name, cut] : withoutEachAttribute("<x " + kRoot + ">")) {
        SCOPED_TRACE(name);
        // The failure in the round before left both lists null. Loading the whole file again first
        // gives this round entries to lose, so the null checks below prove something.
        ASSERT_EQ(loadFrom(folders, "feature_unlock.xml", dataFile("feature_unlock", level + group, kRoot), cache()),
                  1);
        CapturedLog log;
        // The root attributes were wrapped as "<x ...>" for the helper. substr drops the three
        // characters "<x " in front and the ">" at the end, four in all.
        EXPECT_EQ(loadFrom(folders, "feature_unlock.xml",
                           dataFile("feature_unlock", level + group, cut.substr(3, cut.size() - 4)), cache()),
                  0);
        EXPECT_NE(log.take().find("FeatureUnlock failed to init"), std::string::npos);
        EXPECT_EQ(cache()->getFeatureUnlockLevels(), nullptr);
        EXPECT_EQ(cache()->getFeatureTipGroups(), nullptr);
        EXPECT_TRUE(cache()->isFeatureUnlocked(1));
        EXPECT_EQ(cache()->getFeatureTipGroup(1), nullptr);
    }
    // Brings both entries back after the last failed round, so the next loop starts from a full
    // cache.
    ASSERT_EQ(loadFrom(folders, "feature_unlock.xml", dataFile("feature_unlock", level + group, kRoot), cache()), 1);

    // Any attribute of an entry, of a feature, of a tip or of a pointer left out fails that
    // entry: the entry before it stays, nothing after it is read.
    for (const std::string& entry : {level, group}) {
        for (const auto& [name, cut] : withoutEachAttribute(entry)) {
            SCOPED_TRACE(cut);
            CapturedLog log;
            // The file puts the intact group first, the cut entry second and the intact level
            // last.
            EXPECT_EQ(loadFrom(folders, "feature_unlock.xml",
                               dataFile("feature_unlock", group + cut + level, kRoot), cache()),
                      0);
            EXPECT_NE(log.take().find("Engine: FeatureUnlock failed to init\n"), std::string::npos);
            // Only the leading group is left. The level behind the cut entry would add "0@3: 1" if
            // reading went on, and that line would also show if the entries of the previous load
            // were kept.
            EXPECT_EQ(contents(), (std::vector<std::string>{loaded[1]}));
        }
    }
}

// A game as the rules see it, set up per case.
class FakeGame : public FeatureUnlockSource
{
public:
    // The cache asks this object from here on. The destructor takes it out again, so the cache
    // does not hold a pointer to a game that is gone.
    FakeGame() { FeatureUnlockCache::setSource(this); }
    ~FakeGame() override { FeatureUnlockCache::setSource(nullptr); }
    // A copy would clear the source in its destructor while the first object is still in use, so
    // copying is ruled out.
    FakeGame(const FakeGame&) = delete;
    FakeGame& operator=(const FakeGame&) = delete;

    bool isPlayerLoaded() const override { return loaded; }
    int32_t getBuildingLevel(int32_t buildingId) const override
    {
        const auto found = buildings.find(buildingId);
        // A building the player does not have reports -1, which is below every level the test
        // files ask for.
        return found != buildings.end() ? found->second : -1;
    }
    bool getMainQuest(int32_t* groupType, int32_t* questId, bool* completed) const override
    {
        // The three outputs stay untouched when there is no quest, so a caller may read them only
        // after a true result.
        if (!hasQuest) return false;
        *groupType = questGroupType;
        *questId = questId_;
        *completed = questCompleted;
        return true;
    }
    int32_t getEmailBindCount() const override { return emailBinds; }
    bool hasCurrentAccount() const override { return account; }
    // Shown marks belong to an account: with account false, an id in shown still counts as not
    // shown.
    bool isTipShown(int32_t tipId) const override { return account && shown.count(tipId) != 0; }
    bool isGameRated() const override { return rated; }
    bool isGameShared() const override { return shared; }
    const char* getBuildingName(int32_t buildingId) const override
    {
        return buildingId == 0 ? "Stronghold" : "";
    }
    bool isGem(int32_t itemId) const override { return gems.count(itemId) != 0; }

    bool loaded = true;
    std::map<int32_t, int32_t> buildings;
    bool hasQuest = false;
    int32_t questGroupType = 0;
    // The underscore keeps the field apart from getMainQuest's questId parameter, which would
    // otherwise hide it.
    int32_t questId_ = 0;
    bool questCompleted = false;
    int32_t emailBinds = 0;
    bool account = true;
    // Holds ids of tip groups from the file as well as fixed ones such as kShareTipId.
    std::set<int32_t> shown;
    bool rated = false;
    bool shared = false;
    std::set<int32_t> gems;
};

class FeatureUnlockRulesTest : public testing::Test
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the rules are not checked
    // against an empty cache.
    void SetUp() override { ASSERT_EQ(loadFrom(folders, "feature_unlock.xml", file(), cache()), 1); }
    void TearDown() override
    {
        // Besides the feature cache, tests of this fixture set texts, platform params and a login
        // type. All of these are shared too and would carry over into the next test.
        FeatureUnlockCache::purgeSharedFeatureUnlockCache();
        StringResCache::purgeSharedStringResCache();
        PlatformParamCache::purgeSharedCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static FeatureUnlockCache* cache() { return FeatureUnlockCache::sharedFeatureUnlockCache(); }

    static std::string file()
    {
        // Feature alliance is listed under two buildings to show which entry counts. Groups 1, 6
        // and 7 share layer 7, with an unknown requirement on 6, so a search that passes over 1
        // must also pass over 6 to reach 7.
        return dataFile(
            "feature_unlock",
            "<feature_unlock_level building_id=\"0\" level=\"5\"><feature_unlock image=\"i\" name=\"n\" "
            "feature=\"alliance\"/>"
            "</feature_unlock_level>"
            "<feature_unlock_level building_id=\"3\" level=\"2\"><feature_unlock image=\"i\" name=\"n\" "
            "feature=\"casino\"/>"
            "<feature_unlock image=\"i\" name=\"n\" feature=\"alliance\"/></feature_unlock_level>"
            "<feature_tip_group id=\"1\" layer_id=\"7\" requirement_type=\"first_time\" param=\"0\" "
            "sub_param=\"0\"/>"
            "<feature_tip_group id=\"2\" layer_id=\"8\" requirement_type=\"building\" param=\"3\" "
            "sub_param=\"2\"/>"
            "<feature_tip_group id=\"3\" layer_id=\"9\" requirement_type=\"quest\" param=\"1\" "
            "sub_param=\"40\"/>"
            "<feature_tip_group id=\"4\" layer_id=\"10\" requirement_type=\"item\" param=\"1001\" "
            "sub_param=\"0\"/>"
            "<feature_tip_group id=\"5\" layer_id=\"11\" requirement_type=\"gem\" param=\"2001\" "
            "sub_param=\"0\"/>"
            "<feature_tip_group id=\"6\" layer_id=\"7\" requirement_type=\"unknown\" param=\"0\" "
            "sub_param=\"0\"/>"
            "<feature_tip_group id=\"7\" layer_id=\"7\" requirement_type=\"first_time\" param=\"0\" "
            "sub_param=\"0\"/>",
            "share_stronghold_level=\"6\" rate_stronghold_level=\"5\" bind_account_stronghold_level=\"4\"");
    }

    static int32_t triggered(int32_t layer, int32_t param)
    {
        FeatureTipGroup* group = cache()->findTriggeredTipGroup(layer, param);
        // 0 stands for no group. The ids in file() start at 1, so the two cannot be mixed up.
        return group != nullptr ? group->getId() : 0;
    }

    GameFolders folders;
};

TEST_F(FeatureUnlockRulesTest, AFeatureOpensAtItsFirstEntrysBuildingLevel)
{
    FakeGame game;
    struct Case
    {
        std::map<int32_t, int32_t> buildings;
        bool alliance, casino;
    };
    // Alliance is listed under the stronghold at 5 first; the later entry under building 3 does not count.
    const Case cases[] = {
        {{}, false, false},
        {{{0, 4}, {3, 9}}, false, true},
        {{{0, 5}, {3, 1}}, true, false},
        {{{0, 12}, {3, 2}}, true, true},
    };
    for (const Case& c : cases) {
        game.buildings = c.buildings;
        // Feature 6 is alliance and needs building 0 at 5, feature 1 is casino and needs building
        // 3 at 2. With {0,4} and {3,9}, 4 is below 5 and alliance stays locked, while 9 is past 2
        // and casino is open. A higher level than asked is enough.
        EXPECT_EQ(cache()->isFeatureUnlocked(6), c.alliance);
        EXPECT_EQ(cache()->isFeatureUnlocked(1), c.casino);
        // Features no entry lists are always open.
        EXPECT_TRUE(cache()->isFeatureUnlocked(7));
        EXPECT_TRUE(cache()->isFeatureUnlocked(-1));
    }
}

TEST_F(FeatureUnlockRulesTest, TheLockedTextIsFilledOnlyWhenItsFormatFits)
{
    FakeGame game;
    struct Case
    {
        const char* text;
        const char* locked;
    };
    // The text must take %s for the building name and then %d for the level. With other
    // conversions, or the same two swapped, the arguments would not match their types, so the text
    // comes back unfilled.
    const Case cases[] = {
        {"Requires %s at level %d", "Requires Stronghold at level 5"},
        {"Requires %d at level %s", "Requires %d at level %s"},
        {"Level %d of %s %n", "Level %d of %s %n"},
        {"Plain", "Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case loads its own text into the same string cache, so getLockedText has to look
        // the text up again on each call.
        ASSERT_EQ(
            loadFrom(folders, "stringsRes.xml",
                     dataFile("strings", std::string("<string name=\"need_building_level_to_continue\">") +
                                             c.text + "</string>"),
                     StringResCache::sharedStringResCache()),
            1);
        EXPECT_STREQ(cache()->getLockedText(6), c.locked);
    }
    // Feature 7 is in no entry and so has nothing to require: the result is an empty string, not
    // null.
    EXPECT_STREQ(cache()->getLockedText(7), "");
}

TEST_F(FeatureUnlockRulesTest, TipGroupsTriggerByTheirRequirement)
{
    FakeGame game;
    // Meets the building, quest and gem conditions at once: building 3 at level 2 for group 2,
    // quest 1/40 for group 3, gem 2001 for group 5.
    game.buildings = {{0, 3}, {3, 2}};
    game.gems = {2001};
    game.hasQuest = true;
    game.questGroupType = 1;
    game.questId_ = 40;
    struct Case
    {
        int32_t layer, param, group;
    };
    // Item and gem groups compare the parameter with their own: on layer 10, 1001 gives group 4
    // and 1002 nothing. No group has layer 12, so even a known item finds nothing there.
    const Case cases[] = {
        {7, -1, 1},    {7, 12345, 1},  // first time: any parameter
        {8, 3, 2},     {8, 4, 0},      // building 3 at exactly level 2, named by the screen
        {9, -1, 3},                    // the main quest, not complete
        {10, 1001, 4}, {10, 1002, 0}, {11, 2001, 5}, {11, 1001, 0}, {12, 1001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + "/" + std::to_string(c.param));
        EXPECT_EQ(triggered(c.layer, c.param), c.group);
    }

    // Building 3 past level 2 no longer triggers; a finished or other quest neither.
    game.buildings[3] = 3;
    EXPECT_EQ(triggered(8, 3), 0);
    game.questCompleted = true;
    EXPECT_EQ(triggered(9, -1), 0);
    // Open again before the id changes, so that the next 0 comes from quest 41 and not from the
    // finished state.
    game.questCompleted = false;
    game.questId_ = 41;
    EXPECT_EQ(triggered(9, -1), 0);

    // A shown group is skipped for the next of its layer; without an account nothing was shown.
    game.shown = {1};
    // Group 1 is shown, group 6 never triggers with its unknown requirement, so the search ends at
    // group 7.
    EXPECT_EQ(triggered(7, -1), 7);
    game.shown = {1, 7};
    EXPECT_EQ(triggered(7, -1), 0);
    // With false as the last argument the shown mark is left out: group 1 triggers here although
    // the search above passed it over.
    EXPECT_TRUE(cache()->getFeatureTipGroup(1)->isTriggered(7, -1, false));
    game.account = false;
    EXPECT_EQ(triggered(7, -1), 1);

    // Before login nothing that needs the player triggers.
    game.loaded = false;
    // Building and quest return to the values that triggered groups 2 and 3 above, so they are not
    // the reason for the zeros below.
    game.buildings[3] = 2;
    game.questId_ = 40;
    EXPECT_EQ(triggered(8, 3), 0);
    EXPECT_EQ(triggered(9, -1), 0);
    // An item group needs nothing from the player, just the matching parameter, so it triggers
    // before login as well.
    EXPECT_EQ(triggered(10, 1001), 4);
}

TEST_F(FeatureUnlockRulesTest, TheRateShareAndBindTipsFollowTheStrongholdAndTheAccount)
{
    FakeGame game;
    folders.resources.write("platform_params.xml", SampleBundle::sampleFile("platform_params.xml"));
    // CCFileUtils remembers the paths it has resolved. Emptying that memory after a write makes
    // the next load look for the file anew.
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    ASSERT_EQ(PlatformParamCache::sharedCache()->load(), 1);
    Profile::sharedProfile()->setLoginType(0);
    // The share tip depends on the current param's share_url, as the end of this test shows, so
    // there must be a current param before the tips are checked.
    ASSERT_NE(PlatformParamCache::sharedCache()->getCurrentParam(), nullptr);

    const int32_t rate = FeatureUnlockCache::kRateTipId;
    const int32_t share = FeatureUnlockCache::kShareTipId;
    const int32_t bind = FeatureUnlockCache::kBindAccountTipId;
    // No group of the file has layer 1, so the answer comes from the rules of the tip itself and
    // not from a group that triggers.
    auto show = [&](int32_t id) { return cache()->shouldShowTip(1, -1, id); };

    game.buildings = {{0, 3}};
    EXPECT_FALSE(show(rate) || show(share) || show(bind));
    // The root levels are bind 4, rate 5 and share 6. Level 3 reaches none of them, 4 reaches bind
    // alone, and 6 reaches all three.
    game.buildings = {{0, 4}};
    EXPECT_TRUE(show(bind));
    EXPECT_FALSE(show(rate) || show(share));
    game.buildings = {{0, 6}};
    EXPECT_TRUE(show(rate) && show(share) && show(bind));

    // The stronghold stays at 6, where all three tips would show. What holds them back now is a
    // rated game, a share tip already shown and one bound e-mail.
    game.rated = true;
    game.shown = {share};
    game.emailBinds = 1;
    EXPECT_FALSE(show(rate) || show(share) || show(bind));
    game.rated = false;
    game.shown.clear();
    game.emailBinds = 0;

    // Channel logins bind elsewhere.
    Profile::sharedProfile()->setLoginType(20);
    EXPECT_FALSE(show(bind));
    Profile::sharedProfile()->setLoginType(0);

    // Without an account none of the three.
    game.account = false;
    EXPECT_FALSE(show(rate) || show(share) || show(bind));
    game.account = true;

    // An empty share address keeps the share tip away.
    folders.resources.write("platform_params.xml",
                            dataFile("platform_params",
                                     "<platform_param login_type=\"n\" platform=\"ios\" forum_url=\"\" "
                                     "rate_url=\"r\" share_url=\"\" download_url=\"\" share_image_name=\"\" "
                                     "share_image_url=\"\" pay_url=\"\" new_feature=\"\" contact_ways=\"\" "
                                     "is_ad_available=\"0\" version_code=\"2\"/>"));
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    ASSERT_EQ(PlatformParamCache::sharedCache()->load(), 1);
    // The stronghold is still at 6, the account is back and the share tip is not marked as shown,
    // so the empty share_url is what decides here.
    EXPECT_FALSE(show(share));
    EXPECT_TRUE(show(rate));

    // A group of the file with the tip's id shows whenever it triggers.
    EXPECT_TRUE(cache()->shouldShowTip(7, -1, 1));
    // Group 1 exists but belongs to layer 7, so asking on layer 8 gives false. No group has the id
    // 999.
    EXPECT_FALSE(cache()->shouldShowTip(8, -1, 1));
    EXPECT_FALSE(cache()->shouldShowTip(7, -1, 999));
}

TEST_F(FeatureUnlockRulesTest, WithoutAGameEveryListedFeatureIsLockedAndNoConditionHolds)
{
    // No FakeGame is made here, so the cache has no source to ask. A listed feature then counts as
    // locked and an unlisted one as open.
    EXPECT_FALSE(cache()->isFeatureUnlocked(6));
    EXPECT_TRUE(cache()->isFeatureUnlocked(7));
    EXPECT_EQ(triggered(8, 3), 0);
    // A first_time group needs no game state, so it triggers even without a source.
    EXPECT_EQ(triggered(7, -1), 1);
    EXPECT_FALSE(cache()->shouldShowTip(1, -1, FeatureUnlockCache::kRateTipId));
}

}  // namespace

namespace {

// The bundle's tips name the screens that ask for them: a tip whose layer id no screen asks with is
// never seen by a player.
class FeatureUnlockSampleTest : public testing::Test
{
protected:
    void TearDown() override
    {
        FeatureUnlockCache::purgeSharedFeatureUnlockCache();
        CCPoolManager::sharedPoolManager()->pop();
    }
};

TEST_F(FeatureUnlockSampleTest, EachTipOfTheBundleComesUpOnTheScreenThatAsksForIt)
{
    GameFolders folders;
    FakeGame game;
    game.buildings = {{0, 2}};
    // Fits the sample's own conditions: its quest group asks for 1/101 and its gem group for 2001.
    game.hasQuest = true;
    game.questGroupType = 1;
    game.questId_ = 101;
    game.gems = {2001};
    ASSERT_EQ(loadFrom(folders, "feature_unlock.xml", SampleBundle::sampleFile("feature_unlock.xml"),
                       FeatureUnlockCache::sharedFeatureUnlockCache()),
              1);

    // The inventory popup appears twice with the same layer. The parameter alone decides between
    // the item tip for 1001 and the gem tip for 2001.
    const struct {
        int32_t layer;
        int32_t param;
        const char* firstTip;
    } cases[] = {
        {ScreenTag::kCity, -1, "Welcome to your city"},
        {WorldMapMainLayer::kTag, -1, "This is the world map"},
        {ScreenTag::kCampaignMap, -1, "The campaign is open"},
        {ScreenTag::kInventoryPopup, 1001, "Use this item"},
        {ScreenTag::kQuestListPopup, -1, "Finish the main quest"},
        {ScreenTag::kInventoryPopup, 2001, "Embed gems"},
    };
    std::set<int32_t> seen;
    for (const auto& c : cases) {
        FeatureTipGroup* group = FeatureUnlockCache::sharedFeatureUnlockCache()->findTriggeredTipGroup(c.layer, c.param);
        // Has to be fatal, because the next line reads the group's first tip.
        ASSERT_NE(group, nullptr) << c.layer << " " << c.param;
        const std::string text = static_cast<FeatureTip*>(group->getTips()->objectAtIndex(0))->getText()->getCString();
        // rfind with position 0 matches at the very start or not at all, so the rest of the tip's
        // wording may change freely.
        EXPECT_EQ(text.rfind(c.firstTip, 0), 0u) << c.layer << ": " << text;
        seen.insert(group->getId());
    }
    // The set holds distinct ids, so equal sizes mean that each group of the file came up for some
    // screen. A group added to the sample needs a case above.
    EXPECT_EQ(seen.size(), FeatureUnlockCache::sharedFeatureUnlockCache()->getFeatureTipGroups()->count());
}

}  // namespace
