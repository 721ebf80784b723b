/*
 * Builds network records by hand, has Alliance and Chat read them, and checks the member order,
 * badges, gifts, level needs and the refusal of bad lists. The values in a Wire chain must stand
 * in the order and width in which the reader takes them, or each later field shifts. A test owns
 * the buffer it gets from a Wire and releases it after the read. One alliance serves a whole test,
 * so a repeated read has to replace what the last one left.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/data/DataTestSupport.h"
#include "data/GameData.h"
#include "model/alliance/Alliance.h"
#include "model/alliance/AllianceGift.h"
#include "model/Chat.h"
#include "model/Hero.h"
#include "game/model/ModelTestSupport.h"

namespace {

// The player record shared by members, leaders and chat senders. The 7 near the end is the hero's
// level, which the member test reads back.
Wire summary(int64_t id, const std::string& name)
{
    Wire w;
    w.i64(id).i32(0).str(name).str("").i32(0).i32(3).i32(4).i32(11).i32(7).i32(0);
    return w;
}

// A member's record goes on with total loyalty, the time since last online and power.
Wire memberSummary(int64_t id, const std::string& name)
{
    return summary(id, name).i64(100).i64(-1).i64(900);
}

// Gives the ids in list order, so one comparison covers both the order and any duplicates.
std::vector<int64_t> memberIds(Alliance* alliance)
{
    std::vector<int64_t> ids;
    for (unsigned int i = 0; i < alliance->getMembers()->count(); ++i)
        ids.push_back(static_cast<Player*>(alliance->getMembers()->objectAtIndex(i))->getPlayerId());
    return ids;
}

class AllianceTest : public ModelTest
{
protected:
    ~AllianceTest() override { alliance->release(); }
    Alliance* alliance = Alliance::create();
};

// The reader comes first, then the leader, the officers and the rest in record order. Officers
// come out reversed: for reader 5, leader 1 and officers 1, 2, 3 the list is 5, 1, 3, 2, 4.
TEST_F(AllianceTest, MembersAreOrderedWithEveryoneListedOnce)
{
    struct Case
    {
        int64_t reader;
        int64_t leader;
        std::vector<int64_t> officers;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        // Leader among the officers, the reader a plain member.
        {5, 1, {1, 2, 3}, {5, 1, 3, 2, 4}},
        // A leader that is not among the officer ids is still listed once.
        {5, 4, {2, 3}, {5, 4, 3, 2, 1}},
        // The reader leads.
        {1, 1, {1, 2}, {1, 2, 3, 4, 5}},
        // The reader is an officer; officer ids repeated and unknown change nothing.
        {3, 1, {3, 3, 99, 2}, {3, 1, 2, 4, 5}},
        // No leader among the members and no own entry.
        {77, 42, {}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // The reader's id has to be set before the read, since the order depends on it.
        installPlayer()->setPlayerId(c.reader);
        Wire w;
        w.i32(5);
        for (int64_t id = 1; id <= 5; ++id) w.add(memberSummary(id, "M" + std::to_string(id)));
        // After the members come the leader's id, the number of officers and their ids.
        w.i64(c.leader).i32(static_cast<int32_t>(c.officers.size()));
        for (int64_t id : c.officers) w.i64(id);
        MISocketBuffer* buffer = w.buffer();
        ASSERT_TRUE(alliance->readMembers(buffer)) << c.reader;
        buffer->release();
        EXPECT_EQ(memberIds(alliance), c.expected) << c.reader << " " << c.leader;
        // Leader 42 of the last case is not a member, so there may be no leader to compare.
        if (Player* leader = alliance->getLeader()) {
            EXPECT_EQ(leader->getPlayerId(), c.leader);
        }
        EXPECT_EQ(alliance->isCurrentPlayerOfficer(),
                  std::find(c.officers.begin(), c.officers.end(), c.reader) != c.officers.end());
    }
    // The last case leaves member 1 in front; the values below are those the two record helpers
    // wrote.
    auto* first = static_cast<Player*>(alliance->getMembers()->objectAtIndex(0));
    EXPECT_EQ(first->getTotalLoyalty(), 100);
    EXPECT_EQ(first->getLastOnlineAgo(), -1);
    EXPECT_EQ(first->getPower(), 900);
    EXPECT_EQ(first->getHero()->getLevel(), 7);
}

TEST_F(AllianceTest, SmallRecordsAndBadges)
{
    Player* player = installPlayer();
    Wire badges;
    badges.i32(1).i32(2).i32(3);
    MISocketBuffer* buffer = badges.buffer();
    ASSERT_TRUE(alliance->readBadgeCounts(buffer));
    buffer->release();
    // The player gets the sum 1 + 2 + 3, while the alliance keeps the second count for its
    // applications.
    EXPECT_EQ(player->getAllianceBadgeCount(), 6);
    EXPECT_EQ(alliance->getApplicationCount(), 2);

    // Three gifts, the second claimed.
    Wire gifts;
    gifts.i32(4).i64(120).i32(3);
    // The last field is the state: 1 means claimed, and such a gift is left out of the list, so
    // ids 1 and 3 remain.
    for (int id = 1; id <= 3; ++id) gifts.i32(id).str("giver").i32(2).i32(5).i64(1000).i32(id == 2 ? 1 : 7);
    buffer = gifts.buffer();
    ASSERT_TRUE(alliance->readGifts(buffer));
    buffer->release();
    ASSERT_EQ(alliance->getGifts()->count(), 2u);
    EXPECT_EQ(static_cast<AllianceGift*>(alliance->getGifts()->objectAtIndex(1))->getId(), 3);
    EXPECT_EQ(alliance->getGiftLevel(), 4);
    auto* gift = static_cast<AllianceGift*>(alliance->getGifts()->objectAtIndex(0));
    EXPECT_STREQ(gift->getQualityImageName()->getCString(), "bg_gift_quality_2.png");

    // A search entry with a leader; the portrait stops at the constants' maximum.
    Wire entry;
    entry.i64(77).i32(99).str("Wolves").i32(3).i32(1).add(summary(9, "Boss")).i32(20).i32(1).i64(5000);
    buffer = entry.buffer();
    ASSERT_TRUE(alliance->readSearchEntry(buffer));
    buffer->release();
    EXPECT_EQ(alliance->getId(), 77);
    EXPECT_EQ(alliance->getPortraitId(), GameData::sharedGameData()->getAlliancePortraitIdMax());
    EXPECT_STREQ(alliance->getName()->getCString(), "Wolves");
    EXPECT_STREQ(alliance->getLeader()->getName()->getCString(), "Boss");
    EXPECT_EQ(alliance->getRecruitmentFactor(), 5000);

    // A chat message shows the sender's name and the text with no space after the colon.
    Wire chat;
    chat.add(summary(9, "Ann")).str("Elena").i64(1).str("hello there");
    buffer = chat.buffer();
    Chat* message = Chat::create();
    ASSERT_TRUE(message->readFromBuffer(buffer));
    buffer->release();
    EXPECT_STREQ(message->getDisplayText()->getCString(), "Ann:hello there");
    message->release();
}

TEST_F(AllianceTest, ExperienceToTheNextLevelFollowsTheConstantsLikeTheHeros)
{
    // The sample constants need 1000, 3000, 9000 and 27000 for levels 1 to 4; 4 is the last.
    SampleBundle bundle;
    // Ties the constants to this scope. Locals go in reverse order, so the purge runs before the
    // bundle is removed, even when an assertion ends the test early.
    struct Constants
    {
        Constants() { GameData::sharedGameData()->load(); }
        ~Constants() { GameData::purgeSharedGameData(); }
    } constants;
    // Only levels 1 to 3 have a next one here. The last level, those past it, zero and negatives
    // all give -1.
    const std::pair<int32_t, int64_t> cases[] = {{1, 1000}, {3, 9000}, {4, -1}, {5, -1}, {0, -1}, {-2, -1}};
    for (const auto& [level, toNext] : cases) {
        Wire info;
        info.i64(1).i32(1).str("Wolves").str("").i32(10).i32(level).i64(0).i32(0).i64(0);
        MISocketBuffer* buffer = info.buffer();
        ASSERT_TRUE(alliance->readInfo(buffer));
        buffer->release();
        EXPECT_EQ(alliance->getExpToNextLevel(), toNext) << level;
    }
}

TEST_F(AllianceTest, HostileListsStopTheRead)
{
    installPlayer()->setPlayerId(1);
    // The second record asks for 2^30 ids of 8 bytes, 2^33 bytes in all. That is 0 in 32 bits, so
    // a size check done in 32 bits would let it through.
    const Wire hostile[] = {
        Wire().i32(INT32_MAX),                         // more members than bytes
        Wire().i32(1).add(memberSummary(1, "a")).i64(1).i32(1 << 30),  // officer ids
        Wire().i32(2).add(memberSummary(1, "a")),      // cut inside the list
    };
    for (const Wire& w : hostile) {
        MISocketBuffer* buffer = w.buffer();
        EXPECT_FALSE(alliance->readMembers(buffer));
        buffer->release();
    }
    // A negative count is an empty list.
    Wire negative;
    // Both the member count and the officer count are negative, and the read still succeeds.
    negative.i32(-4).i64(1).i32(-1);
    MISocketBuffer* buffer = negative.buffer();
    EXPECT_TRUE(alliance->readMembers(buffer));
    buffer->release();
    EXPECT_EQ(alliance->getMembers()->count(), 0u);
}

}  // namespace
