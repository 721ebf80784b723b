/*
 * Checks which VIP level an amount of charged gold reaches and where the next threshold lies, for
 * amounts passed in and for the current player's total. The tests build small vips.xml variants,
 * write them as downloads and load the shared cache again, then compare a text snapshot of the
 * levels. Lookup and next threshold work together: the record found by the first is passed to the
 * second, and null stands for no level reached. Broken input is checked last, with the levels that
 * remain after it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/Effect.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "game/data/ItemTestSupport.h"
#include "model/Player.h"
#include "support/PlayerHero.h"

namespace {

class VIPCacheTest : public SampleItemsTest
{
protected:
    // The shared player and the VIP cache are cleared first, as the base class then takes down
    // what the fixture was built on.
    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        VIPCache::purgeSharedVIPCache();
        SampleItemsTest::TearDown();
    }

    static VIPCache* cache() { return VIPCache::sharedVIPCache(); }

    int loadVariant(const std::string& xml)
    {
        bundle.download("vips.xml", xml);
        return cache()->load();
    }

    static std::string level(int number, int gold, const std::string& effects = "")
    {
        return "<vip level=\"" + std::to_string(number) + "\" gold_charged=\"" + std::to_string(gold) +
               "\">" + effects + "</vip>";
    }

    // The level of a VIP record, 0 for none.
    static int levelOf(const VIP* vip) { return vip != nullptr ? vip->getLevel() : 0; }

    // A fingerprint of the loaded levels.
    static std::string snapshot()
    {
        // A missing list gives an empty string, the same as a list without levels.
        std::string s;
        CCArray* vips = cache()->getVips();
        for (unsigned int i = 0; vips != nullptr && i < vips->count(); ++i) {
            auto* vip = static_cast<VIP*>(vips->objectAtIndex(i));
            s += std::to_string(vip->getLevel()) + ":" + std::to_string(vip->getGoldCharged());
            for (unsigned int j = 0; j < vip->getEffects()->count(); ++j) {
                auto* effect = static_cast<Effect*>(vip->getEffects()->objectAtIndex(j));
                s += "," + std::to_string(effect->getType()) + "=" + std::to_string(effect->getParam());
            }
            s += "|";
        }
        return s;
    }
};

TEST_F(VIPCacheTest, TheSampleLevels)
{
    ASSERT_EQ(cache()->load(), 1);
    // Read 1:100,37=50 as level 1 from 100 gold with effect type 37 at 50; a bar ends each level.
    EXPECT_EQ(snapshot(), "1:100,37=50|2:500,37=100,32=100|3:2000,37=150,32=200,52=1,49=300000|");
    EXPECT_EQ(levelOf(cache()->getVIPForGoldCharged(1999)), 2);
    // 600 gold reaches level 2, from 500, so the next threshold is level 3's 2000.
    EXPECT_EQ(cache()->getNextVIPGoldCharged(cache()->getVIPForGoldCharged(600)), 2000);
    const std::string first = snapshot();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);
}

TEST_F(VIPCacheTest, LevelsOfAnAmountChargedAndTheNextThreshold)
{
    struct Case
    {
        std::string levels;
        int64_t charged;
        int level;
        int next;
    };
    const std::string three = level(1, 0) + level(2, 100) + level(3, 500);
    const std::string fromHundred = level(1, 100) + level(2, 200);
    // The level is 0 where none is reached, and next is -1 where no level follows. Without a level
    // the next threshold is the first in the list: 50 gold against 100 and 200 gives level 0 and
    // next 100. An amount equal to a threshold reaches it, as 500 does.
    const Case cases[] = {
        {three, 499, 2, 500},       {three, 500, 3, -1}, {three, 99, 1, 100},
        {three, 5000000000, 3, -1}, {three, -1, 0, 0},   {fromHundred, 50, 0, 100},
        {fromHundred, 150, 1, 200}, {"", 100, 0, -1},
    };
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // Gives back the reference from create; the shared slot keeps its own, so the player stays
    // usable in the loop.
    player->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels + " " + std::to_string(c.charged));
        ASSERT_EQ(loadVariant("<vips>" + c.levels + "</vips>"), 1);
        const VIP* vip = cache()->getVIPForGoldCharged(c.charged);
        EXPECT_EQ(levelOf(vip), c.level);
        EXPECT_EQ(cache()->getNextVIPGoldCharged(vip), c.next);
        // The same for the current player, whose total is an int32.
        if (c.charged > INT32_MAX) continue;
        player->setGoldCharged(static_cast<int32_t>(c.charged));
        // Compares pointers: both ways must find the same record in the list, or both null.
        EXPECT_EQ(cache()->getCurrentVIP(), vip);
        EXPECT_EQ(cache()->getNextVIPGoldCharged(), c.next);
    }
    // Without a list, having no level gives -1, not the first threshold.
    cache()->unload();
    EXPECT_EQ(cache()->getVIPForGoldCharged(1000), nullptr);
    EXPECT_EQ(cache()->getNextVIPGoldCharged(nullptr), -1);
}

TEST_F(VIPCacheTest, BrokenLevelsAndFiles)
{
    ASSERT_EQ(cache()->load(), 1);
    const std::string loaded = snapshot();
    const std::string sample = SampleBundle::sampleFile("vips.xml");
    for (const std::string& bad :
         {std::string(), sample.substr(0, sample.size() - 20), std::string("<vips")}) {
        SCOPED_TRACE(bad.substr(0, 40));
        CapturedLog log;
        EXPECT_EQ(loadVariant(bad), 0);
        EXPECT_NE(log.take().find("VIP failed to init"), std::string::npos);
        EXPECT_EQ(snapshot(), loaded);
    }

    // A failing level ends the load; the levels before it stay.
    const std::string effect = "<effect type=\"build_time\" param=\"5\" sub_param=\"0\"/>";
    // Each variant spoils the second of three levels by one missing attribute. Level 3 is whole
    // but stands behind it, so it is not kept.
    const std::string broken[] = {
        withAttribute(level(2, 100), "level", nullptr),
        withAttribute(level(2, 100), "gold_charged", nullptr),
        level(2, 100, withAttribute(effect, "param", nullptr)),
    };
    for (const std::string& second : broken) {
        SCOPED_TRACE(second);
        CapturedLog log;
        EXPECT_EQ(loadVariant("<vips>" + level(1, 0, effect) + second + level(3, 500) + "</vips>"), 0);
        EXPECT_NE(log.take().find("VIP failed to init"), std::string::npos);
        EXPECT_EQ(snapshot(), "1:0,37=5|");
    }
    // Every level that reads is kept, where it stands: a gap cuts nothing. The next threshold
    // is at the place the level's number gives, none for a number past the list or below it.
    ASSERT_EQ(loadVariant("<vips>" + level(1, 0) + level(3, 100) + level(-5, 300) + level(2, 500) + "</vips>"),
              1);
    EXPECT_EQ(snapshot(), "1:0|3:100|-5:300|2:500|");
    struct Case
    {
        int64_t charged;
        int level;  // 0: none
        int32_t next;
    };
    // The level number serves as a zero-based place in the list 0, 100, 300, 500. Level 3 at 100
    // gold looks at place 3 and gets 500, and level 2 at 500 gold looks at place 2 and gets 300,
    // less than was charged. Level -5 has no place and gets -1.
    const Case cases[] = {{0, 1, 100}, {100, 3, 500}, {300, -5, -1}, {500, 2, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charged);
        VIP* vip = cache()->getVIPForGoldCharged(c.charged);
        ASSERT_NE(vip, nullptr);
        EXPECT_EQ(vip->getLevel(), c.level);
        EXPECT_EQ(cache()->getNextVIPGoldCharged(vip), c.next);
    }

    // An unknown effect name keeps the level, with an effect of type -1.
    ASSERT_EQ(loadVariant("<vips>" + level(1, 0, withAttribute(effect, "type", "luck")) + "</vips>"), 1);
    EXPECT_EQ(snapshot(), "1:0,-1=5|");
}

}  // namespace
