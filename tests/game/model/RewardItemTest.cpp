/*
 * Covers rewards that consist of an item, built from an XML element, from the game data file and
 * from the wire. In each case the reward looks its item up in the shared ItemCache and holds a
 * reference to it. An id the table lacks still gives a reward, just without an item, whereas a
 * missing attribute or a truncated record gives none.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCString.h"

#include "data/GameData.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "game/data/ItemTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardItem.h"

namespace {

class RewardItemTest : public SampleItemsTest
{
protected:
    void TearDown() override
    {
        // Game data goes first, since the rewards loaded into it by BindRewardsOfItems may still
        // hold references to items when the base class tears down.
        GameData::purgeSharedGameData();
        SampleItemsTest::TearDown();
    }
};

TEST_F(RewardItemTest, AnItemRewardFromItsElement)
{
    Item* chest = ItemCache::sharedItemCache()->getItem(1300);
    ASSERT_NE(chest, nullptr);
    // The count is taken before the reward exists, so the later checks are relative and do not
    // depend on how many references the cache and others hold.
    const unsigned int held = chest->retainCount();
    Reward* reward = Reward::createFromXml(element("<reward type=\"item\" item_id=\"1300\" amount=\"2\"/>"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->retainCount(), 1u);
    EXPECT_EQ(reward->getType(), 2);
    EXPECT_EQ(reward->getAmount(), 2);
    EXPECT_EQ(reward->getQuality(), 0);
    auto* item = dynamic_cast<RewardItem*>(reward);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItem(), chest);
    EXPECT_EQ(item->getItemAmount(), 2);
    EXPECT_EQ(chest->retainCount(), held + 1);

    // Setting the same item again keeps one reference; another item moves it.
    item->setItem(chest);
    EXPECT_EQ(chest->retainCount(), held + 1);
    Item* ruby = ItemCache::sharedItemCache()->getItem(2000);
    item->setItem(ruby);
    EXPECT_EQ(chest->retainCount(), held);
    item->setItem(nullptr);
    EXPECT_EQ(item->getItem(), nullptr);
    reward->release();
}

TEST_F(RewardItemTest, UnknownItemsAndMissingAttributes)
{
    CapturedLog log;
    Reward* unknown =
        Reward::createFromXml(element("<reward type=\"item\" item_id=\"77777\" amount=\"4\"/>"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(static_cast<RewardItem*>(unknown)->getItem(), nullptr);
    EXPECT_EQ(unknown->getAmount(), 4);
    EXPECT_NE(log.take().find("unknown item in reward: 77777"), std::string::npos);
    unknown->release();

    // The first element lacks item_id and the second lacks amount; either one alone makes creation
    // fail with a log line.
    for (const char* xml :
         {"<reward type=\"item\" amount=\"1\"/>", "<reward type=\"item\" item_id=\"100\"/>"}) {
        CapturedLog missing;
        EXPECT_EQ(Reward::createFromXml(element(xml)), nullptr) << xml;
        EXPECT_NE(missing.take().find("RewardItem failed to init"), std::string::npos) << xml;
    }
}

TEST_F(RewardItemTest, BindRewardsOfItems)
{
    std::string constants = SampleBundle::sampleFile("gamedata.xml");
    // The new reward goes just before the closing tag, which makes it the last in document order
    // and thus index 2 of 3. The changed file has to be downloaded before load() reads it.
    constants.insert(constants.find("</gamedata>"),
                     "<bind_email_reward type=\"item\" item_id=\"1050\" amount=\"1\"/>");
    bundle.download("gamedata.xml", constants);
    ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    CCArray* rewards = GameData::sharedGameData()->getBindEmailRewards();
    ASSERT_EQ(rewards->count(), 3u);
    auto* teleport = dynamic_cast<RewardItem*>(rewards->objectAtIndex(2));
    ASSERT_NE(teleport, nullptr);
    EXPECT_EQ(teleport->getItem(), ItemCache::sharedItemCache()->getItem(1050));
}

TEST_F(RewardItemTest, ItemRewardsFromTheWire)
{
    Wire wire;
    // A record is the type 2, the item id and the amount. The amount 1500 of the second one also
    // exercises the shortened text "x 1.5K".
    wire.i32(2).i32(1300).i32(3);
    wire.i32(2).i32(4242).i32(1500);
    MISocketBuffer* buffer = wire.buffer();
    Reward* chest = Reward::createFromBuffer(buffer);
    Reward* unknown = Reward::createFromBuffer(buffer);
    ASSERT_TRUE(chest && unknown);
    EXPECT_EQ(buffer->getRemaining(), 0);
    // The texts are asked for after the buffer is gone, so a reward must not depend on it once it
    // is read.
    buffer->release();

    EXPECT_EQ(chest->getType(), 2);
    EXPECT_EQ(chest->getAmount(), 3);
    EXPECT_EQ(static_cast<RewardItem*>(chest)->getItem(), ItemCache::sharedItemCache()->getItem(1300));
    EXPECT_STREQ(chest->getName()->getCString(), "Wooden Chest");
    EXPECT_STREQ(chest->getIconName()->getCString(), "bg_item_7.png");
    EXPECT_STREQ(chest->getAmountText()->getCString(), "x 3");
    // An item the table lacks: no item, and empty texts.
    EXPECT_EQ(static_cast<RewardItem*>(unknown)->getItem(), nullptr);
    EXPECT_STREQ(unknown->getName()->getCString(), "");
    EXPECT_STREQ(unknown->getIconName()->getCString(), "");
    EXPECT_STREQ(unknown->getAmountText()->getCString(), "x 1.5K");
    chest->release();
    unknown->release();

    const Wire record = Wire().i32(2).i32(1300).i32(3);
    for (size_t cut = 0; cut < record.size(); ++cut) {
        MISocketBuffer* part = record.buffer(cut);
        EXPECT_EQ(Reward::createFromBuffer(part), nullptr) << cut;
        part->release();
    }
}

}  // namespace
