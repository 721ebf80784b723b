#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageCases.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/campaign/LevelCombatData.h"
#include "model/casino/Blackjack.h"
#include "support/CurrentAccount.h"

namespace {

// Every request class of the game answered with hostile replies: cut at every byte, counts
// negative and huge. Each ends without a crash or a huge allocation, and a reply that ran out
// is a failure.
class MessageCasesTest : public ModelTest
{
protected:
    ~MessageCasesTest() override { dropAccount(); }

    void run(const Wire& payload)
    {
        for (const MessageCase& c : messageCases()) {
            for (size_t cut = 0; cut <= payload.size(); ++cut) {
                installPlayer();
                // The saved account a login leaves current.
                if (AccountCache::sharedAccountCache()->getCurrentAccount() == nullptr) giveAccount();
                MIProtocol* request = c.make();
                ASSERT_NE(request, nullptr) << c.code;
                // The socket tells requests, pushes and its stop marker apart by this kind.
                ASSERT_EQ(request->getKind(), MIProtocol::kRequest) << c.code;
                const std::vector<uint8_t> sent = encodedBytes(request);
                ASSERT_GE(sent.size(), 4u) << c.code;
                EXPECT_EQ(Wire().i32(c.code).bytes(), std::vector<uint8_t>(sent.begin(), sent.begin() + 4)) << c.code;
                deliverPayload(request, payload, cut);
                if (request->getReceiveBuffer()->isOverrun()) {
                    EXPECT_NE(request->getResult(), 0) << c.code << " cut at " << cut;
                }
                request->release();
                // Some replies install the current fight or blackjack game; each case starts without.
                LevelCombatData::setSharedLevelCombatData(nullptr);
                Blackjack::setSharedBlackjack(nullptr);
                CCPoolManager::sharedPoolManager()->pop();
            }
        }
    }

    SampleGameData data;
    CapturedLog quiet;
};

TEST_F(MessageCasesTest, EveryRequestEncodesItsCodeAndSurvivesRepliesCutAtEveryByte)
{
    ASSERT_FALSE(data.failed);
    run(Wire().i32(0).i32(1).i64(2).str("text").i32(3).i32(0).i32(1).i32(2).str("x").i32(0));
    run(Wire().i32(1).i32(20013).i32(800101).i64(5).i32(1).i32(2));
}

TEST_F(MessageCasesTest, NegativeAndHugeCountsAreFailuresWithoutHugeAllocations)
{
    ASSERT_FALSE(data.failed);
    for (int32_t count : {-1, 0x7fffffff, 0x10000000}) {
        SCOPED_TRACE(count);
        Wire counts;
        for (int i = 0; i < 8; ++i) counts.i32(count);
        run(Wire().i32(0).add(counts));
        run(Wire().i32(1).i32(20014).add(counts));
    }
}

}  // namespace
