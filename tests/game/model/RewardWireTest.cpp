/*
 * Reads resource, gear craft and gear rewards from the wire through the one factory,
 * Reward::createFromBuffer. The leading type number selects the class, and each class then reads a
 * record of its own layout. An unknown type or a record that ends early gives null, so callers
 * have to check before use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/CCString.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardGear.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardResource.h"

namespace {

using RewardWireTest = ModelTest;

TEST_F(RewardWireTest, EachKindReadsItsRecord)
{
    // Four records of different layouts share one buffer. A reader that took too much or too
    // little would shift the next one, and the final check for 0 remaining would fail.
    Wire wire;
    wire.i32(1).i32(800001).i64(25000);
    wire.i32(1).i32(800000).i64(25000);
    wire.i32(3).i32(7).i32(1500);
    wire.i32(4).i32(21).i32(3).i32(9);
    MISocketBuffer* buffer = wire.buffer();
    Reward* food = Reward::createFromBuffer(buffer);
    Reward* gold = Reward::createFromBuffer(buffer);
    Reward* craft = Reward::createFromBuffer(buffer);
    Reward* gear = Reward::createFromBuffer(buffer);
    ASSERT_TRUE(food && gold && craft && gear);
    EXPECT_EQ(buffer->getRemaining(), 0);
    buffer->release();

    EXPECT_EQ(static_cast<RewardResource*>(food)->getPropertyId(), 800001);
    EXPECT_EQ(food->getAmount(), 25000);
    EXPECT_STREQ(food->getAmountText()->getCString(), "x 25.0K");
    EXPECT_STREQ(food->getIconName()->getCString(), "tag_food.png");
    // Gold is written out in full, while the same 25000 of food is shortened to "25.0K".
    EXPECT_STREQ(gold->getAmountText()->getCString(), "x 25000");
    EXPECT_EQ(food->getQuality(), -1);
    EXPECT_EQ(static_cast<RewardGearCraft*>(craft)->getGearCraftId(), 7);
    EXPECT_STREQ(craft->getAmountText()->getCString(), "x 1.5K");
    EXPECT_EQ(craft->getQuality(), 0);
    auto* piece = static_cast<RewardGear*>(gear);
    EXPECT_EQ(piece->getGearId(), 21);
    EXPECT_EQ(piece->getQuality(), 3);
    EXPECT_EQ(piece->getRuneId(), 9);
    // A gear record has no amount; its numbers are the gear id, quality and rune id. The amount is
    // therefore a fixed 1.
    EXPECT_EQ(gear->getAmount(), 1);
    EXPECT_STREQ(gear->getAmountText()->getCString(), "x 1");
    for (Reward* reward : {food, gold, craft, gear}) reward->release();
}

TEST_F(RewardWireTest, UnknownTypesAndCutRecordsGiveNoReward)
{
    {
        CapturedLog log;
        MISocketBuffer* buffer = Wire().i32(5).i32(1).i32(1).buffer();
        EXPECT_EQ(Reward::createFromBuffer(buffer), nullptr);
        buffer->release();
        EXPECT_NE(log.take().find("unknown reward type 5"), std::string::npos);
    }
    // One record for each type handled in this test case, cut at each length from empty to one
    // byte short. Item rewards have their own cuts in RewardItemTest, where the item table is
    // loaded.
    const Wire records[] = {Wire().i32(1).i32(800001).i64(5), Wire().i32(3).i32(7).i32(1),
                            Wire().i32(4).i32(21).i32(3).i32(9)};
    for (const Wire& record : records) {
        for (size_t cut = 0; cut < record.size(); ++cut) {
            MISocketBuffer* buffer = record.buffer(cut);
            EXPECT_EQ(Reward::createFromBuffer(buffer), nullptr) << cut;
            buffer->release();
        }
    }
}

}  // namespace
