/*
 * Checks the quest groups read from quest.xml, the text and target each quest derives from its
 * type, and the server records that point at quests. A quest stores only ids and amounts; its
 * description is put together on request from the string table and the item, building, research,
 * troop and campaign tables, so tests that read named texts load those tables as well. Edited
 * copies of the sample file supply the bad ids, unknown types and failing entries. The last tests
 * follow the link from a record to its quest and from the quest to its group across new reads and
 * reloads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/StringResCache.h"
#include "data/campaign/CampaignCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/ResearchCache.h"
#include "data/items/ItemCache.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestData.h"
#include "data/quests/QuestGroup.h"
#include "data/quests/QuestGroupCache.h"
#include "data/troops/TroopCache.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/data/RecordTestSupport.h"
#include "model/rewards/RewardGear.h"
#include "model/rewards/RewardResource.h"

namespace {

class QuestGroupCacheTest : public SampleCacheTest
{
protected:
    // The groups go first and the tables follow in the reverse of the order in which
    // loadNamedTables() loads them.
    void purgeCaches() override
    {
        QuestGroupCache::purgeSharedQuestGroupCache();
        CampaignCache::purgeSharedCampaignCache();
        TroopCache::purgeSharedTroopCache();
        ResearchCache::purgeSharedResearchCache();
        BuildingCache::purgeSharedBuildingCache();
        ItemCache::purgeSharedItemCache();
    }

    static QuestGroupCache* cache() { return QuestGroupCache::sharedQuestGroupCache(); }

    // The tables the quest texts name things from, in the loading order.
    static void loadNamedTables()
    {
        // A failed ASSERT leaves only this function, not the test that called it, so the tables
        // after the failing one stay unloaded while the test goes on.
        for (MICanLoad* table : std::initializer_list<MICanLoad*>{
                 ItemCache::sharedItemCache(), BuildingCache::sharedBuildingCache(),
                 ResearchCache::sharedResearchCache(), TroopCache::sharedTroopCache(),
                 CampaignCache::sharedCampaignCache()})
            ASSERT_EQ(table->load(), 1);
    }

    // Fixed to the quest cache and its file. A test that varies another table calls the base
    // method by its qualified name.
    int loadVariant(const std::string& xml)
    {
        return SampleCacheTest::loadVariant(cache(), "quest.xml", xml);
    }

    // The quests of all groups in file order. The pointers are borrowed and not retained, so use
    // them before the quest cache loads again.
    static std::vector<Quest*> allQuests()
    {
        std::vector<Quest*> quests;
        CCArray* groups = cache()->getQuestGroups();
        for (unsigned int i = 0; i < groups->count(); ++i) {
            CCArray* list = static_cast<QuestGroup*>(groups->objectAtIndex(i))->getQuests();
            for (unsigned int j = 0; j < list->count(); ++j)
                quests.push_back(static_cast<Quest*>(list->objectAtIndex(j)));
        }
        return quests;
    }

    // One line for a group: its type and image, then for each quest
    // id/type/param/subParam/duration/number of rewards. So 702/8/3/200/0/1 is quest 702 of type 8
    // with param 3, sub param 200, no duration and one reward.
    static std::string snapshot()
    {
        std::string s;
        CCArray* groups = cache()->getQuestGroups();
        for (unsigned int i = 0; i < groups->count(); ++i) {
            auto* group = static_cast<QuestGroup*>(groups->objectAtIndex(i));
            s += std::to_string(group->getType()) + " " + group->getImage()->getCString() + ":";
            CCArray* quests = group->getQuests();
            for (unsigned int j = 0; j < quests->count(); ++j) {
                auto* q = static_cast<Quest*>(quests->objectAtIndex(j));
                s += " " + std::to_string(q->getId()) + "/" + std::to_string(q->getType()) + "/" +
                     std::to_string(q->getParam()) + "/" + std::to_string(q->getSubParam()) + "/" +
                     std::to_string(q->getDuration()) + "/" + std::to_string(q->getRewards()->count());
            }
            s += "\n";
        }
        return s;
    }

    // Builds a quest record as it arrives from the server: three 32-bit fields, then a 64-bit
    // progress, in the order they are read. The result is autoreleased, so callers must not
    // release it. EXPECT is used because an ASSERT cannot stand in a function that returns a
    // value.
    static QuestData* received(int32_t groupType, int32_t questId, int32_t completed, int64_t progress)
    {
        auto* data = new QuestData();
        data->autorelease();
        EXPECT_TRUE(data->readFromBuffer(receivedBuffer(
            LoopbackServer::Fields().int32(groupType).int32(questId).int32(completed).int64(progress))));
        return data;
    }

    const std::string sample = SampleBundle::sampleFile("quest.xml");
};

TEST_F(QuestGroupCacheTest, TheSampleGroupsKeepTheirQuestsInFileOrder)
{
    // Before any load the list exists and is empty, and a lookup finds nothing.
    EXPECT_EQ(cache()->getQuestGroups()->count(), 0u);
    EXPECT_EQ(cache()->findQuest(1, 101), nullptr);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(
        snapshot(),
        "1 quest_group_building.png: 101/0/0/1/0/2 102/0/0/2/0/2 103/14/1/5/0/2\n"
        "0 quest_group_campaign.png: 3/0/8/2/0/2 1/2/101/1/0/1 2/2/102/1/0/2\n"
        "2 quest_group_research.png: 201/1/101/1/0/1 202/1/101/3/0/1\n"
        "3 quest_group_lair.png: 300/0/0/3/0/2 301/3/3/0/0/1\n"
        "4 quest_group_blackjack.png: 400/0/1/3/0/1 401/4/5/0/0/1\n"
        "5 quest_group_gear.png: 500/0/3/2/0/1 501/5/1/0/0/1 502/12/0/1/0/1 503/13/2/0/0/1 504/17/1/0/0/1 "
        "505/19/2/0/0/1 506/20/1/0/0/1\n"
        "6 quest_group_book.png: 601/6/3/0/0/1 602/15/5/0/0/1\n"
        "7 quest_group_misc.png: 700/0/4/3/0/1 701/7/5000/0/86400000/1 702/8/3/200/0/1 703/9/6/50/0/1 704/10/1/0/0/1 "
        "705/11/3/0/0/1 706/16/1/0/0/1 707/18/3/0/0/1 708/21/1/0/0/1\n");

    // The file lists group 1 before group 0, so this shows that a group is found by its type and
    // not by its position. Each quest must also point back to the group that holds it.
    for (int type = 0; type < QuestGroup::kTypeCount; ++type) {
        QuestGroup* group = cache()->getQuestGroup(type);
        ASSERT_NE(group, nullptr) << type;
        EXPECT_EQ(group->getType(), type);
        for (unsigned int i = 0; i < group->getQuests()->count(); ++i)
            EXPECT_EQ(static_cast<Quest*>(group->getQuests()->objectAtIndex(i))->getGroup(), group);
    }

    Quest* upgrade = cache()->findQuest(1, 101);
    ASSERT_NE(upgrade, nullptr);
    // The cast gives null for any other kind of reward, so this checks the kind and the order of
    // the rewards before their fields are read.
    auto* food = dynamic_cast<RewardResource*>(upgrade->getRewards()->objectAtIndex(0));
    auto* ore = dynamic_cast<RewardResource*>(upgrade->getRewards()->objectAtIndex(1));
    ASSERT_TRUE(food != nullptr && ore != nullptr);
    EXPECT_EQ(food->getPropertyId(), 800001);
    EXPECT_EQ(ore->getPropertyId(), 800003);
    EXPECT_EQ(ore->getAmount(), 2000);
    EXPECT_NE(dynamic_cast<RewardGear*>(cache()->findQuest(0, 2)->getRewards()->objectAtIndex(1)), nullptr);

    // A quest is found in the group of its type only.
    struct Lookup
    {
        int32_t groupType;
        int32_t questId;
        bool found;
    };
    // Quest 708 is in group 7. Quest 102 exists, but in group 1 and not 0. Groups 8 and -1 do not
    // exist, and 104 is one past the last quest of group 1.
    for (const Lookup& l : {Lookup{7, 708, true}, Lookup{0, 102, false}, Lookup{8, 1, false},
                            Lookup{-1, 1, false}, Lookup{1, 104, false}}) {
        EXPECT_EQ(cache()->findQuest(l.groupType, l.questId) != nullptr, l.found)
            << l.groupType << " " << l.questId;
    }
    EXPECT_EQ(cache()->getQuestGroup(8), nullptr);

    const std::string first = snapshot();
    ASSERT_EQ(cache()->load(), 1);
    // A second load replaces the groups; had it added to them, each line would stand here twice.
    EXPECT_EQ(snapshot(), first);
}

TEST_F(QuestGroupCacheTest, TargetsAndDescriptionsByType)
{
    ASSERT_EQ(cache()->load(), 1);
    // The tables are loaded after the quests on purpose: the names still show up below, so they
    // are looked up when the description is asked for and not while quest.xml is read.
    loadNamedTables();
    // The target is the sub param where the param names a thing, and the param where it is the
    // amount itself. Quest 702 (param 3, sub param 200) has target 200 and takes its troop name
    // from 3; quest 701 (param 5000, sub param 0) has target 5000. The wording can depend on the
    // level too: building level 1 reads "Own a Stronghold", level 2 "Stronghold Lv2".
    struct Case
    {
        int32_t groupType;
        int32_t questId;
        int64_t target;
        const char* description;
    };
    const Case cases[] = {
        {1, 101, 1, "Own a Stronghold"},
        {1, 102, 2, "Stronghold Lv2"},
        {1, 103, 5, "Assign 5 Miner"},
        {2, 201, 1, "Drill Lv1"},
        {2, 202, 3, "Drill Lv3"},
        {0, 1, 1, "Clear Forest Edge"},
        {0, 2, 1, "Clear Wolf Den"},
        {3, 301, 3, "Attack 3 lairs"},
        {4, 401, 5, "Blackjack x5"},
        {5, 501, 1, "Forge gear"},
        {5, 502, 1, "Equip Weapon"},
        {5, 503, 2, "Break 2 gear"},
        {5, 504, 1, "Embed 1 gems"},
        {5, 505, 2, "Merge gems x2"},
        {5, 506, 1, "Embed 1 runes"},
        {6, 601, 3, "Read 3 Books"},
        {6, 602, 5, "Spend 5 points"},
        {7, 701, 5000, "Harvest 5000"},
        {7, 702, 200, "Train 200 Apprentice"},
        {7, 703, 50, "Build 50 Spike Trap"},
        {7, 704, 1, "Join an alliance"},
        {7, 705, 3, "Attack 3 lords"},
        {7, 706, 1, "Buy gems 1 times"},
        {7, 707, 3, "Use 3 items"},
        {7, 708, 1, "Pick a nickname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questId);
        Quest* quest = cache()->findQuest(c.groupType, c.questId);
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->getTargetAmount(), c.target);
        EXPECT_STREQ(quest->getDescription(), c.description);
    }

    // Every sample quest has a filled text in both languages.
    for (int language : {2, 0}) {
        bundle.useLanguage(language);
        // The string table alone is loaded again; the quests and the named tables stay as they
        // were.
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        for (Quest* quest : allQuests()) {
            const std::string text = quest->getDescription();
            EXPECT_FALSE(text.empty()) << quest->getId();
            // A percent sign left in the text would be a placeholder that no value has filled.
            EXPECT_EQ(text.find('%'), std::string::npos) << quest->getId() << " " << text;
        }
    }
}

TEST_F(QuestGroupCacheTest, AResearchOfOneLevelIsNamedAlone)
{
    ASSERT_EQ(cache()->load(), 1);
    loadNamedTables();
    // The sample's first research cut to its first level.
    std::string researches = SampleBundle::sampleFile("researches.xml");
    const size_t second = researches.find("<research_level level=\"2\"");
    // Cuts from the second level up to the first closing tag after it, so the research keeps level
    // 1 and its own end tag and the file still parses.
    researches.erase(second, researches.find("</research>", second) - second);
    ASSERT_EQ(
        SampleCacheTest::loadVariant(ResearchCache::sharedResearchCache(), "researches.xml", researches), 1);
    EXPECT_STREQ(cache()->findQuest(2, 201)->getDescription(), "Research Drill");
    // With a single level there is no number to tell apart, so quest 202 reads the same as 201
    // although it asks for level 3.
    EXPECT_STREQ(cache()->findQuest(2, 202)->getDescription(), "Research Drill");
}

TEST_F(QuestGroupCacheTest, AQuestNamingWhatIsNotThereHasAnEmptyName)
{
    // Ids that name nothing, or that would wrap to one that does, name nothing.
    loadNamedTables();
    struct Case
    {
        const char* marker;
        const char* param;
        int32_t groupType;
        int32_t questId;
        const char* description;
    };
    // The large numbers are 2^32 plus an id that does exist: 4294967296 would wrap to 0,
    // 4294967297 to 1, 4294967299 to 3 and 4294967397 to 101. Cut to 32 bits they would bring back
    // the sample's own names, such as "Weapon" or "Miner". The rest of the text stays, with an
    // empty name in its place.
    const Case cases[] = {
        {"<quest id=\"502\"", "6", 5, 502, "Equip "},
        {"<quest id=\"502\"", "-1", 5, 502, "Equip "},
        {"<quest id=\"502\"", "4294967296", 5, 502, "Equip "},
        {"<quest id=\"103\"", "2", 1, 103, "Assign 5 "},
        {"<quest id=\"103\"", "4294967297", 1, 103, "Assign 5 "},
        {"<quest id=\"102\"", "99", 1, 102, " Lv2"},
        {"<quest id=\"202\"", "4294967397", 2, 202, " Lv3"},
        {"<quest id=\"702\"", "4294967299", 7, 702, "Train 200 "},
        {"<quest id=\"703\"", "77", 7, 703, "Build 50 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " " + c.param);
        ASSERT_EQ(loadVariant(editAttribute(sample, c.marker, "param", c.param)), 1);
        EXPECT_STREQ(cache()->findQuest(c.groupType, c.questId)->getDescription(), c.description);
    }
    CampaignCache::purgeSharedCampaignCache();

    // Without the campaign table, then with a level id beyond 32 bits that would wrap to 101.
    std::string xml = editAttribute(sample, "<quest id=\"1\"", "param", "4294967397");
    // The unedited quest names level 101, which is in the sample, so the empty name comes from the
    // dropped table alone.
    ASSERT_EQ(loadVariant(sample), 1);
    EXPECT_STREQ(cache()->findQuest(0, 1)->getDescription(), "Clear ");
    ASSERT_EQ(CampaignCache::sharedCampaignCache()->load(), 1);
    ASSERT_EQ(loadVariant(xml), 1);
    // The table is loaded now, so an id cut to 101 would read "Clear Forest Edge".
    EXPECT_STREQ(cache()->findQuest(0, 1)->getDescription(), "Clear ");
}

TEST_F(QuestGroupCacheTest, UnknownTypesStayWithMinusOne)
{
    std::string xml = editAttribute(sample, "<quest id=\"401\"", "type", "dance");
    // The second edit starts from the result of the first, so one load meets both an unknown quest
    // type and an unknown group type.
    xml = editAttribute(xml, "<quest_group type=\"lair\"", "type", "tavern");
    CapturedLog log;
    ASSERT_EQ(loadVariant(xml), 1);
    const std::string lines = log.take();
    EXPECT_NE(lines.find("[Quest] Wrong quest type:dance"), std::string::npos);
    EXPECT_NE(lines.find("[Quest] Wrong quest group type:tavern"), std::string::npos);
    // An unknown type is logged but does not fail the load, so the group still counts among the
    // eight. It is no longer found under type 3; its quests are reached through type -1.
    EXPECT_EQ(cache()->getQuestGroups()->count(), 8u);
    EXPECT_EQ(cache()->getQuestGroup(3), nullptr);
    EXPECT_NE(cache()->findQuest(-1, 301), nullptr);
    Quest* dance = cache()->findQuest(4, 401);
    ASSERT_NE(dance, nullptr);
    EXPECT_EQ(dance->getType(), -1);
    // The param of 5 is not used as a target when the type is unknown, and the description is an
    // empty string, not null.
    EXPECT_EQ(dance->getTargetAmount(), 0);
    EXPECT_STREQ(dance->getDescription(), "");
}

TEST_F(QuestGroupCacheTest, AFailingQuestFailsItsGroupAndEndsTheLoad)
{
    // Starts from a full list of eight groups, so the single group found after a failure shows
    // that the old list was replaced.
    ASSERT_EQ(cache()->load(), 1);
    struct Case
    {
        const char* marker;
        const char* log;
    };
    // The log shows the failure travelling upwards: a failing quest is reported first, then two
    // lines about its group. An attribute missing from the group itself starts with the group
    // lines. The marked entries are in the second group of the file.
    const Case cases[] = {
        {"<quest id=\"2\"", "Quest failed to init\nQuestGroup failed to init\nQuestGroup failed to init"},
        {"<quest_group type=\"campaign\"", "QuestGroup failed to init\nQuestGroup failed to init"},
    };
    for (const Case& c : cases) {
        for (const std::string& name : attributeNames(sample, c.marker)) {
            SCOPED_TRACE(std::string(c.marker) + " " + name);
            CapturedLog log;
            EXPECT_EQ(loadVariant(editAttribute(sample, c.marker, name)), 0);
            EXPECT_NE(logLines(log.take()).find(c.log), std::string::npos);
            ASSERT_EQ(cache()->getQuestGroups()->count(), 1u);
            EXPECT_NE(cache()->findQuest(1, 102), nullptr);
            // The whole campaign group is dropped, although quests 3 and 1 stand before the
            // failing quest 2. Only the building group, finished before it, remains.
            EXPECT_EQ(cache()->getQuestGroup(0), nullptr);
        }
    }
    // A file that is not XML keeps what the cache had.
    for (const char* bad : {"", "<?xml version=\"1.0\"?>", "<quests><quest_group", "\xff\xfe garbage"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(loadVariant(bad), 0);
        // The one group is what the last failing case above left behind; a file that does not
        // parse neither clears nor adds to it.
        EXPECT_EQ(cache()->getQuestGroups()->count(), 1u);
    }
}

TEST_F(QuestGroupCacheTest, TheServersRecordOfAQuest)
{
    ASSERT_EQ(cache()->load(), 1);
    QuestData* data = received(7, 702, 1, 150);
    // The record points at the cache's own quest object, found by group type and id, and not at a
    // copy.
    EXPECT_EQ(data->getQuest(), cache()->findQuest(7, 702));
    EXPECT_TRUE(data->isCompleted());
    EXPECT_EQ(data->getProgress(), 150);
    // Only the value 1 counts as completed; 2 and 0 do not.
    EXPECT_FALSE(received(7, 702, 2, 0)->isCompleted());
    EXPECT_FALSE(received(7, 702, 0, 0)->isCompleted());
    // A quest this client does not have, or one asked for in the wrong group, leaves none.
    EXPECT_EQ(received(7, 999, 0, 0)->getQuest(), nullptr);
    EXPECT_EQ(received(99, 1, 0, 0)->getQuest(), nullptr);
    EXPECT_EQ(received(0, 702, 0, 0)->getQuest(), nullptr);

    // Read again, the record lets go of the old quest; a short record reports it.
    auto* again = new QuestData();
    EXPECT_TRUE(again->readFromBuffer(
        receivedBuffer(LoopbackServer::Fields().int32(1).int32(101).int32(0).int64(0))));
    // Group 1 has no quest 404, so the pointer set by the first read must become null instead of
    // staying on quest 101.
    EXPECT_TRUE(again->readFromBuffer(
        receivedBuffer(LoopbackServer::Fields().int32(1).int32(404).int32(0).int64(0))));
    EXPECT_EQ(again->getQuest(), nullptr);
    // Two of the four fields are there, so the read returns false.
    EXPECT_FALSE(again->readFromBuffer(receivedBuffer(LoopbackServer::Fields().int32(1).int32(101))));
    // Created here without autorelease, unlike the records from received(), so the test releases
    // it itself.
    again->release();
}

TEST_F(QuestGroupCacheTest, AQuestKeptAcrossAReloadNoLongerNamesTheOldGroup)
{
    ASSERT_EQ(cache()->load(), 1);
    // The record keeps hold of its quest, which therefore outlives the list it came from.
    QuestData* data = received(5, 502, 0, 0);
    ASSERT_NE(data->getQuest()->getGroup(), nullptr);
    ASSERT_EQ(cache()->load(), 1);
    // The reload lets the old group go, and the quest's pointer to it is cleared rather than left
    // on a freed object. The quest's own values can still be read.
    EXPECT_EQ(data->getQuest()->getGroup(), nullptr);
    EXPECT_EQ(data->getQuest()->getTargetAmount(), 1);
}

}  // namespace
