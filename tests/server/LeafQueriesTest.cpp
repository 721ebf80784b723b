/*
 * Sends a newly registered player's queries for titles, contacts and captor, and checks that the
 * empty answers replace what the client held before. The test plants wrong values in the client's
 * player first, because on a fresh player a reply that changed nothing could pass unnoticed.
 */
#include <gtest/gtest.h>

#include "SocketServerTest.h"
#include "model/Hero.h"
#include "protocol/city/ProtocolPrisonerSelfQuery.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/quests/ProtocolNobleTitleQuery.h"

namespace {

using LeafQueriesTest = SocketServerTest;

TEST_F(LeafQueriesTest, AnswersEachAsForAPlayerWhoNeverFoughtOrMadeFriends)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("l"));
    ASSERT_NE(player, nullptr);

    // Stale values the replies must overwrite.
    player->setHeroCaptureCount(7);
    player->setHeroExecuteCount(7);
    player->getHero()->setCaptured(true);

    auto* title = new ProtocolNobleTitleQuery();
    EXPECT_TRUE(exchange(title, Wire().i32(40751)));
    EXPECT_EQ(title->getResult(), 0);
    title->release();
    EXPECT_EQ(player->getHeroCaptureCount(), 0);
    EXPECT_EQ(player->getHeroExecuteCount(), 0);

    // Both contact lists must come back as an empty array, not as a missing one.
    for (uint8_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        auto* contacts = new ProtocolQueryContact(kind, 0);
        EXPECT_TRUE(exchange(contacts, Wire().i32(40153).i32(kind)));
        EXPECT_EQ(contacts->getResult(), 0);
        ASSERT_NE(contacts->getContacts(), nullptr);
        EXPECT_EQ(contacts->getContacts()->count(), 0u);
        contacts->release();
    }

    // The hero is nobody's prisoner: the client learns so from the error.
    auto* captor = new ProtocolPrisonerSelfQuery();
    EXPECT_TRUE(exchange(captor, Wire().i32(40704)));
    // A failure is the expected answer here, and handling it must also clear the captured flag set
    // at the start.
    EXPECT_EQ(captor->getResult(), 1);
    EXPECT_EQ(captor->getErrorCode(), 20019);
    EXPECT_EQ(captor->getCaptor(), nullptr);
    captor->release();
    EXPECT_FALSE(player->getHero()->isCaptured());

    // A contact query cut short gets the failure reply.
    const std::optional<WireBytes> cut = client->exchange(Wire().i32(40153).bytes());
    ASSERT_TRUE(cut.has_value());
    ASSERT_GE(cut->size(), 8u);
    EXPECT_EQ(readBigEndian32(cut->data() + 4), 1);
}

}  // namespace
