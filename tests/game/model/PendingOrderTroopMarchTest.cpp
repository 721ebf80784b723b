/*
 * Checks what a troop march order makes of its wire data: the phase it works out from the time
 * passed, and whether it looks a troop up at all. Both tests build their bytes with march(), parse
 * them through PendingOrder::createFromBuffer and cast the result down to the march type. The
 * second test loads the string, game data and troop tables itself; the fixture's destructor drops
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/troops/TroopCache.h"
#include "game/data/DataTestSupport.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "game/model/ModelTestSupport.h"

namespace {

class PendingOrderTroopMarchTest : public ModelTest
{
protected:
    ~PendingOrderTroopMarchTest() override
    {
        TroopCache::purgeSharedTroopCache();
        GameData::purgeSharedGameData();
        StringResCache::purgeSharedStringResCache();
    }

    // A march of the given durations of which `elapsed` milliseconds have passed, stage 2.
    static Wire march(int64_t rally, int64_t move, int64_t stay, int64_t back, int64_t elapsed, int32_t kind = 0,
                      int32_t troopId = -1)
    {
        const int64_t duration = rally + move + stay + back;
        Wire w;
        // The wire carries the time left, not the time passed: 500 ms into a 4000 ms march goes
        // out as 3500, then 4000.
        w.i32(3).i32(7).i64(duration - elapsed).i64(duration).i32(0);
        w.i32(kind).i32(1).i32(2).i32(3).i32(4).i64(rally).i64(move).i64(stay).i64(back).i32(2).i64(0).i32(troopId);
        w.i64(9).i32(0).str("Owner").str("").i32(0).i32(3).i32(4).i32(11).i32(7).i32(0);
        return w;
    }

    SampleBundle bundle;
};

TEST_F(PendingOrderTroopMarchTest, PhasesFollowTheElapsedTimePastTwentyFiveDays)
{
    // 25 of these days are 2,160,000,000 ms, just past the largest signed 32-bit value, so the
    // later cases would overflow 32-bit arithmetic.
    constexpr int64_t kDay = 24LL * 60 * 60 * 1000;
    // Rally and move take 1000 ms each, so 500 is phase 0, 1500 is phase 1, and the 50 days of
    // stay are phase 3. The last case lies 1000 ms into the way back, phase 4.
    struct Case {
        int64_t elapsed;
        int32_t phase;
    } cases[] = {
        {500, 0}, {1500, 1}, {3 * kDay, 3}, {25 * kDay, 3}, {40 * kDay, 3}, {50 * kDay + 3000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        MISocketBuffer* buffer = march(1000, 1000, 50 * kDay, 2000, c.elapsed).buffer();
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        buffer->release();
        auto* march = dynamic_cast<PendingOrderTroopMarch*>(order);
        ASSERT_NE(march, nullptr);
        EXPECT_EQ(march->getPhase(), c.phase);
        order->release();
    }
}

// A scout carries no troops and comes with troop id 0: it looks nothing up, so no unknown id is
// logged at every scout, and it shows the scouts' picture. A troop id the table lacks is still
// logged.
TEST_F(PendingOrderTroopMarchTest, OnlyAMarchThatCarriesTroopsLooksItsTroopUp)
{
    StringResCache::sharedStringResCache()->load();
    GameData::sharedGameData()->load();
    TroopCache* troops = TroopCache::sharedTroopCache();
    ASSERT_EQ(troops->load(), 1);
    struct Case {
        const char* what;
        int32_t kind;
        int32_t troopId;
        bool hasTroop;
        const char* logged;
    } cases[] = {
        {"scout", 4, PendingOrderTroopMarch::kNoTroop, false, nullptr},
        {"attack", 2, 2, true, nullptr},
        {"troop the table lacks", 2, 99, false, "[TroopCache::getTroop]wrong troop id:99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing starts before the parse because the troop lookup, with its log line, happens
        // while the order is read.
        CapturedLog log;
        MISocketBuffer* buffer = march(1000, 1000, 1000, 1000, 500, c.kind, c.troopId).buffer();
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        buffer->release();
        const std::string text = log.take();
        auto* march = dynamic_cast<PendingOrderTroopMarch*>(order);
        ASSERT_NE(march, nullptr);
        EXPECT_EQ(march->getTroop(), c.hasTroop ? troops->getTroop(c.troopId) : nullptr);
        if (c.logged != nullptr) {
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("wrong troop id"), std::string::npos) << text;
        }
        // Without a troop record the icon falls back to the scouts' picture, for the unknown id as
        // well as for the scout.
        if (!c.hasTroop) {
            EXPECT_STREQ(march->getTroopIconName()->getCString(), troops->getScoutAnimation()->getCString());
        }
        order->release();
    }
}

}  // namespace
