/*
 * Checks how scroll records read from wire bytes find their scroll by id in the table loaded from
 * scrolls.xml and fill its text, and how the turn counts of scrolls, curses and flags run down.
 * The fixture's bundle supplies the data files and SetUp loads the texts, but a test has to load
 * the scroll table itself. The caches are shared singletons, so TearDown purges them; otherwise
 * the next test would start with this one's tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/StringResCache.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/campaign/CurseData.h"
#include "data/campaign/FlagData.h"
#include "data/items/Scroll.h"
#include "data/items/ScrollCache.h"
#include "data/items/ScrollData.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/data/LogCount.h"
#include "game/data/WireWriter.h"

namespace {

class ScrollCacheTest : public testing::Test
{
protected:
    // The bundle member is built before SetUp runs, so its files are in place for this load.
    // Descriptions are looked up in this table.
    void SetUp() override { ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1); }

    void TearDown() override
    {
        ScrollCache::purgeSharedScrollCache();
        CampaignSkillCache::purgeSharedCampaignSkillCache();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static ScrollCache* cache() { return ScrollCache::sharedScrollCache(); }

    SampleBundle bundle;
};

TEST_F(ScrollCacheTest, TheSampleScrollsDescribeTheirValues)
{
    // The cache starts empty, and asking for an id does not load the table on demand.
    EXPECT_EQ(cache()->getScroll(0), nullptr);
    ASSERT_EQ(cache()->load(), 1);
    ASSERT_EQ(cache()->getScrolls()->count(), 6u);
    for (int id = 0; id <= 5; ++id) ASSERT_NE(cache()->getScroll(id), nullptr) << id;
    EXPECT_STREQ(cache()->getScroll(3)->getImage()->getCString(), "scroll_3.png");
    EXPECT_EQ(cache()->getScroll(6), nullptr);

    struct Case
    {
        int id;
        int valueA;
        int valueB;
        const char* text;
    };
    // Percent texts show the value divided by 10 and cut toward zero: 75 gives 7 and -255 gives
    // -25. Scroll 0 takes its number from valueB and leaves 999 out, while scroll 3 shows its 4
    // turns undivided.
    const Case cases[] = {
        {0, 999, 75, "Banish an enemy with 7% of its health or less."},
        {1, 250, 0, "Hurl a fireball for 25% of your strength."},
        {2, -255, 0, "Set every enemy ablaze for -25% of your strength."},
        {3, 4, 0, "Shackle an enemy in ice for 4 turns."},
        {4, 100, 0, "Heal 10% of your strength."},
        {5, 1000, 0, "Raise morale by 100%."},
        // Unknown to the table, or without a rule: no text.
        {6, 1, 1, ""},
        {-1, 1, 1, ""},
    };
    for (const Case& c : cases) {
        MISocketBuffer* buffer = WireWriter().int32(c.id).int32(c.valueA).int32(c.valueB).buffer();
        ScrollData scroll;
        // The second argument is the turn count the scroll starts with; it is not part of the
        // three integers in the record.
        EXPECT_TRUE(scroll.readFromBuffer(buffer, 3));
        buffer->release();
        EXPECT_EQ(scroll.getScroll(), cache()->getScroll(c.id));
        EXPECT_EQ(scroll.getValueA(), c.valueA);
        EXPECT_EQ(scroll.getValueB(), c.valueB);
        EXPECT_EQ(scroll.getDescription(), c.text) << c.id;
    }

    // A scroll whose description asks for two values is shown unfilled.
    bundle.download("scrolls.xml",
                    "<s><scroll id=\"2\" image=\"i\" description_res_id=\"campaign_skill_desc_6\"/></s>");
    // The second load replaces the table, so id 2 now resolves to the new description.
    ASSERT_EQ(cache()->load(), 1);
    MISocketBuffer* buffer = WireWriter().int32(2).int32(120).int32(0).buffer();
    ScrollData twoValues;
    EXPECT_TRUE(twoValues.readFromBuffer(buffer, 3));
    EXPECT_EQ(twoValues.getDescription(), "%d%% chance of a free strike at %d%% morale.");
    // A record cut short is reported.
    EXPECT_FALSE(twoValues.readFromBuffer(buffer, 3));
    buffer->release();
}

TEST_F(ScrollCacheTest, TurnsRunOutAndChargesHideThem)
{
    ASSERT_EQ(cache()->load(), 1);
    ASSERT_EQ(CampaignSkillCache::sharedCampaignSkillCache()->load(), 1);
    MISocketBuffer* buffer = WireWriter().int32(1).int32(250).int32(0).buffer();
    ScrollData scroll;
    EXPECT_TRUE(scroll.readFromBuffer(buffer, 3));
    buffer->release();
    auto* source = new CampaignEnemySkillData(20);
    CurseData curse(source, 3);
    // The curse keeps its own reference, so the source can still be asked for its id after this
    // release.
    source->release();
    EXPECT_EQ(curse.getSource()->getSkillId(), 20);
    FlagData flag(150, 3);
    EXPECT_EQ(flag.getValue(), 150);

    // The count is read before each tick, and the second 0 shows that ticking at zero does not go
    // negative.
    for (int expected : {3, 2, 1, 0, 0}) {
        EXPECT_EQ(scroll.getRemainingTurns(0), expected);
        EXPECT_EQ(curse.getRemainingTurns(0), expected);
        EXPECT_EQ(flag.getRemainingTurns(0), expected);
        scroll.tick();
        curse.tick();
        flag.tick();
    }

    // A charge shows 0 turns but keeps the count.
    FlagData fresh(1, 2);
    EXPECT_EQ(fresh.getRemainingTurns(1), 0);
    EXPECT_EQ(fresh.getRemainingTurns(0), 2);
    CurseData unsourced(nullptr, 2);
    EXPECT_EQ(unsourced.getSource(), nullptr);
    EXPECT_EQ(unsourced.getRemainingTurns(3), 0);
    // A negative charge count hides nothing, unlike the 3 above.
    EXPECT_EQ(unsourced.getRemainingTurns(-1), 2);
}

TEST_F(ScrollCacheTest, FailedLoads)
{
    ASSERT_EQ(cache()->load(), 1);
    CapturedLog log;
    bundle.download(
        "scrolls.xml",
        "<s><scroll id=\"8\" image=\"i\" description_res_id=\"x\"/>"
        "<scroll id=\"9\" image=\"i\"/><scroll id=\"10\" image=\"i\" description_res_id=\"x\"/></s>");
    // Scroll 9 lacks its description attribute and ends the load: 8 stays, and 10 is not stored
    // although it is complete.
    EXPECT_EQ(cache()->load(), 0);
    EXPECT_EQ(countInLog(log.take(), "Scroll failed to init"), 2);
    ASSERT_EQ(cache()->getScrolls()->count(), 1u);
    EXPECT_NE(cache()->getScroll(8), nullptr);
    bundle.download("scrolls.xml", "");
    EXPECT_EQ(cache()->load(), 0);
    // An empty file leaves the previous table in place, here the single scroll of the partial
    // load.
    EXPECT_EQ(cache()->getScrolls()->count(), 1u);
}

}  // namespace
