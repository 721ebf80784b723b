#include <gtest/gtest.h>

#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "game/model/ModelTestSupport.h"

namespace {

class PendingOrderTroopMarchTest : public ModelTest
{
protected:
    // A march of the given durations of which `elapsed` milliseconds have passed, stage 2.
    static Wire march(int64_t rally, int64_t move, int64_t stay, int64_t back, int64_t elapsed)
    {
        const int64_t duration = rally + move + stay + back;
        Wire w;
        w.i32(3).i32(7).i64(duration - elapsed).i64(duration).i32(0);
        w.i32(0).i32(1).i32(2).i32(3).i32(4).i64(rally).i64(move).i64(stay).i64(back).i32(2).i64(0).i32(-1);
        w.i64(9).i32(0).str("Owner").str("").i32(0).i32(3).i32(4).i32(11).i32(7).i32(0);
        return w;
    }
};

TEST_F(PendingOrderTroopMarchTest, PhasesFollowTheElapsedTimePastTwentyFiveDays)
{
    constexpr int64_t kDay = 24LL * 60 * 60 * 1000;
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

}  // namespace
