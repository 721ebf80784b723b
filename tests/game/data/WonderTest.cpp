/*
 * Feeds hand-built wire messages to Wonder and WonderTitleData and checks the fields, texts and
 * reference counts that come out. The fixture loads the sample strings and wonder parameters
 * first, because a granted title arrives as a bare id that is looked up there. Times arrive as
 * milliseconds left, and the tests move the clock forward to see them run out.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/StringResCache.h"
#include "data/city/Wonder.h"
#include "data/city/WonderParam.h"
#include "data/city/WonderTitle.h"
#include "data/city/WonderTitleData.h"
#include "engine.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/Hero.h"

namespace {

class WonderTest : public ModelTest
{
protected:
    WonderTest()
    {
        // The bundle member is built before this body runs, so its files are in place for both
        // loads. The strings come first because the titles take their names from them.
        EXPECT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        EXPECT_EQ(WonderParam::sharedWonderParam()->load(), 1);
    }
    ~WonderTest() override
    {
        // This body runs before the bundle member is destroyed, so the caches go while their files
        // still exist.
        WonderParam::purgeSharedWonderParam();
        StringResCache::purgeSharedStringResCache();
    }

    // A player summary: id, wonder title, name, extra text, gold charged, row, column, hero id,
    // level and captured flag.
    static Wire summary(const std::string& name)
    {
        // The name is the only part that varies. The hero level of 12 is checked later through the
        // king that is read from it.
        return Wire().i64(77).i32(0).str(name).str("").i32(0).i32(3).i32(4).i32(9).i32(12).i32(0);
    }

    SampleBundle bundle;
};

TEST_F(WonderTest, ProtectionOutranksControlAndTheKingIsOptional)
{
    struct Case
    {
        const char* name;
        Wire wire;
        const char* alliance;
        const char* king;
        int kingLevel;
        int count;
        bool flag;
        const char* state;
    };
    // Wire order: has alliance, alliance name, has king, king summary, king level, count, flag,
    // control time left, protection time left. In "held" there is no king, so no king level
    // follows and the next numbers are count 0 and flag 5; that flag reads as false.
    const Case cases[] = {
        {"protected",
         Wire().i32(1).str("Lions").i32(1).add(summary("Rex")).i32(31).i32(2).i32(1).i64(7200000).i64(600000),
         "Lions", "Rex", 31, 2, true, "Peace Shield:00:10:00"},
        {"held", Wire().i32(1).str("Lions").i32(0).i32(0).i32(5).i64(3723000).i64(-1), "Lions", "None", 0, 0,
         false, "Fully controlled:01:02:03"},
        // Without an alliance no name, has-king or king level is read: count and flag come next.
        {"free", Wire().i32(0).i32(4).i32(1).i64(1000).i64(-1), "None", "None", 0, 4, true, ""},
        {"free but protected", Wire().i32(0).i32(0).i32(0).i64(0).i64(5000), "None", "None", 0, 0, false,
         "Peace Shield:00:00:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* wonder = new Wonder();
        MISocketBuffer* buffer = c.wire.buffer();
        ASSERT_TRUE(wonder->readFromBuffer(buffer));
        // Nothing may be left over: a field read by mistake or skipped would shift those after it
        // in a longer message.
        EXPECT_EQ(buffer->getRemaining(), 0);
        EXPECT_STREQ(wonder->getAllianceName(), c.alliance);
        EXPECT_STREQ(wonder->getKingName(), c.king);
        EXPECT_EQ(wonder->getKingLevel(), c.kingLevel);
        EXPECT_EQ(wonder->getCount(), c.count);
        EXPECT_EQ(wonder->getFlag(), c.flag);
        // 600000 ms is ten minutes and shows as 00:10:00; 3723000 ms is 3600 + 120 + 3 seconds and
        // shows as 01:02:03. A protection of -1 shows no shield, and control time without an
        // alliance shows nothing.
        EXPECT_STREQ(wonder->getStateText(), c.state);
        // Once the end has passed the time left is zero.
        advanceMillis(8000000);
        // The step of 8000000 ms is longer than the longest time above, 7200000. An empty state is
        // left out because size() - 9 would wrap around.
        if (*c.state != '\0') {
            const std::string state = wonder->getStateText();
            EXPECT_EQ(state.substr(state.size() - 9), ":00:00:00");
        }
        buffer->release();
        wonder->release();
    }
}

TEST_F(WonderTest, AKingSetAndReadAgainIsHeldOnce)
{
    auto* wonder = new Wonder();
    Player* king = Player::create();
    wonder->setKing(king);
    wonder->setKing(king);
    // One reference is the test's and one the wonder's; setting the same king twice must not add a
    // third.
    EXPECT_EQ(king->retainCount(), 2u);
    MISocketBuffer* buffer =
        Wire().i32(1).str("A").i32(1).add(summary("B")).i32(2).i32(0).i32(0).i64(0).i64(-1).buffer();
    ASSERT_TRUE(wonder->readFromBuffer(buffer));
    // Reading put a new king in place and gave up the old one, so only the test's reference
    // remains.
    EXPECT_EQ(king->retainCount(), 1u);
    EXPECT_EQ(wonder->getKing()->getHero()->getLevel(), 12);
    buffer->release();
    // Cut short: false, and what was read is kept without leaking.
    buffer = Wire().i32(1).str("A").i32(1).add(summary("B")).buffer(30);
    EXPECT_FALSE(wonder->readFromBuffer(buffer));
    buffer->release();
    wonder->release();
    king->release();
}

TEST_F(WonderTest, AGrantedTitleKeepsAnUnknownTitleAsNull)
{
    struct Case
    {
        Wire wire;
        const char* holder;
        int title;  // 0: none
        bool read;
    };
    // Wire order: has holder, holder summary, title id. A 2 in the first field counts as no
    // holder, title 99 is not in the sample data yet the read succeeds, and the last message ends
    // before its title id.
    const Case cases[] = {
        {Wire().i32(1).add(summary("Ann")).i32(2), "Ann", 2, true},
        {Wire().i32(0).i32(3), nullptr, 3, true},
        {Wire().i32(2).i32(1), nullptr, 1, true},
        {Wire().i32(0).i32(99), nullptr, 0, true},
        {Wire().i32(0), nullptr, 0, false},
    };
    // One object takes all the messages, so the second case also shows that Ann is cleared when a
    // message names no holder.
    auto* granted = new WonderTitleData();
    for (const Case& c : cases) {
        MISocketBuffer* buffer = c.wire.buffer();
        EXPECT_EQ(granted->readFromBuffer(buffer), c.read);
        if (c.holder == nullptr) {
            EXPECT_EQ(granted->getHolder(), nullptr);
        } else {
            ASSERT_NE(granted->getHolder(), nullptr);
            EXPECT_STREQ(granted->getHolder()->getName()->getCString(), c.holder);
        }
        EXPECT_EQ(granted->getTitle() != nullptr ? granted->getTitle()->getId() : 0, c.title);
        buffer->release();
    }
    granted->release();
}

}  // namespace
