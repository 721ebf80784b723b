/*
 * Drives a running server through several client sessions at once and checks who receives a chat
 * line, how long it is kept and which requests are refused. Typed protocol objects check what the
 * client decodes, while raw requests read status, error code and line count straight from the
 * reply bytes. A session has to log in and choose a channel before its kingdom lines are accepted.
 * Logging in also replaces the shared current player, so ids needed later are read beforehand.
 * Some checks look directly at the service's stored players and lines.
 */
#include <gtest/gtest.h>

#include "SocketServerTest.h"
#include "core/CCString.h"
#include "model/Chat.h"
#include "protocol/chat/ProtocolQueryChat.h"
#include "protocol/chat/ProtocolSelectChatChannel.h"
#include "protocol/chat/ProtocolSendChat.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/push/ProtocolNotifyChat.h"

namespace {

using ChatSessionsTest = SocketServerTest;

// Kind 0 speaks in the sender's chosen language channel, kind 1 in the sender's alliance; the
// tests also send 7 as a kind the server refuses.
Wire sendChatRequest(int32_t kind, const std::string& text)
{
    return Wire().i32(40101).i32(kind).str(text);
}

// The error code of a reply, 0 for success; -1 without one.
int32_t errorOf(const std::optional<WireBytes>& reply)
{
    // Eight bytes are the least that hold the status word at offset 4; -1 keeps a missing or cut
    // reply apart from both success and a server error.
    if (!reply || reply->size() < 8) return -1;
    if (readBigEndian32(reply->data() + 4) == 0) return 0;
    return reply->size() >= 12 ? readBigEndian32(reply->data() + 8) : -1;
}

// Two sessions share channel 3 and a third sits in channel 2, so one line has to produce two
// pushes and one silence.
TEST_F(ChatSessionsTest, AChatLineReachesEverySessionOfItsChannelAndNoOther)
{
    ASSERT_FALSE(data.failed);
    start();
    ServerSocketClient second(port());
    ServerSocketClient elsewhere(port());
    ASSERT_NE(logIn(channelRegister("a")), nullptr);
    // Taken now because the next logins replace the shared player, and the pushed line's sender is
    // compared with this id.
    const int64_t firstId = Player::sharedPlayer()->getPlayerId();
    ASSERT_NE(logIn(channelRegister("b"), &second), nullptr);
    ASSERT_NE(logIn(channelRegister("c"), &elsewhere), nullptr);

    // A player who has not chosen a language channel is asked to.
    auto* query = new ProtocolQueryChat(0, 0);
    ASSERT_TRUE(exchange(query, Wire().i32(40103).i32(0)));
    EXPECT_EQ(query->getResult(), 0);
    EXPECT_TRUE(query->needsChannelChoice());
    EXPECT_EQ(query->getChats()->count(), 0u);
    query->release();

    const std::vector<std::pair<ServerSocketClient*, int32_t>> members = {
        {client.get(), 3}, {&second, 3}, {&elsewhere, 2}};
    for (const auto& [via, channel] : members) {
        auto* select = new ProtocolSelectChatChannel(channel);
        ASSERT_TRUE(exchange(select, Wire().i32(40102).i32(channel), via));
        EXPECT_EQ(select->getResult(), 0);
        EXPECT_EQ(select->getChannelId(), channel);
        select->release();
    }

    auto* say = new ProtocolSendChat(CCString::create("hello"));
    ASSERT_TRUE(exchange(say, sendChatRequest(0, "hello")));
    EXPECT_EQ(say->getResult(), 0);
    say->release();
    for (ServerSocketClient* via : {client.get(), &second}) {
        // The push may already have been collected while the session was waiting for a reply, so
        // those are looked at before waiting for a new one.
        const std::optional<WireBytes> push = via->pushes().empty() ? via->next() : via->pushes().front();
        ASSERT_TRUE(push.has_value());
        MIProtocol* decoded = decodeServerPush(*push);
        ASSERT_NE(decoded, nullptr);
        // The cast below is unchecked, so the code must prove the message's type first.
        ASSERT_EQ(decoded->getCode(), 51000);
        Chat* line = static_cast<ProtocolNotifyChat*>(decoded)->getChat();
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(line->getText()->getCString(), "hello");
        EXPECT_EQ(line->getSender()->getPlayerId(), firstId);
        // Nothing left over means the decoder and the server agree on the push's whole layout.
        EXPECT_EQ(decoded->getReceiveBuffer()->getRemaining(), 0);
        decoded->release();
    }
    EXPECT_FALSE(elsewhere.next(200).has_value());

    // A later visitor of the channel reads the line back.
    query = new ProtocolQueryChat(0, 0);
    ASSERT_TRUE(exchange(query, Wire().i32(40103).i32(0), &second));
    EXPECT_FALSE(query->needsChannelChoice());
    EXPECT_EQ(query->getChannelId(), 3);
    EXPECT_EQ(query->getChats()->count(), 1u);
    query->release();

    // There are no alliances to chat in; an empty line is not sent.
    struct Case
    {
        const char* name;
        Wire request;
        int32_t error;
    };
    // The client is still in channel 3 here, so the empty line is refused for its text and not for
    // want of a channel. A known kind without an alliance gives 20009; a bad value gives 20004.
    for (const Case& c : {Case{"alliance line", sendChatRequest(1, "hi"), 20009},
                          Case{"alliance query", Wire().i32(40103).i32(1), 20009},
                          Case{"empty line", sendChatRequest(0, ""), 20004},
                          Case{"unknown kind", sendChatRequest(7, "hi"), 20004},
                          Case{"no channel", Wire().i32(40102).i32(0), 20004},
                          Case{"a negative channel", Wire().i32(40102).i32(-1), 20004},
                          Case{"a channel the data does not list", Wire().i32(40102).i32(4), 20004}}) {
        const std::optional<WireBytes> reply = client->exchange(c.request.bytes());
        ASSERT_TRUE(reply.has_value()) << c.name;
        ASSERT_GE(reply->size(), 12u) << c.name;
        EXPECT_EQ(readBigEndian32(reply->data() + 8), c.error) << c.name;
    }
}

// The recent lines in the reply to choosing a language channel; -1 when it was refused.
int32_t linesOnChoosing(ServerSocketClient& via, int32_t channel)
{
    // Choosing also moves the session out of its former channel, so each call changes who is
    // present as well as reading the count.
    const std::optional<WireBytes> reply = via.exchange(Wire().i32(40102).i32(channel).bytes());
    // The count lies at offset 12, so a success needs 16 bytes; -1 stays distinct from 0, which is
    // a channel without lines.
    if (!reply || reply->size() < 16 || readBigEndian32(reply->data() + 4) != 0) return -1;
    return readBigEndian32(reply->data() + 12);
}

TEST_F(ChatSessionsTest, AChannelsLinesAreKeptWhileSomeoneIsInItAndFreedWhenTheLastLeaves)
{
    ASSERT_FALSE(data.failed);
    start();
    ServerSocketClient second(port());
    ASSERT_NE(logIn(channelRegister("a")), nullptr);
    ASSERT_NE(logIn(channelRegister("b"), &second), nullptr);
    // Nobody hears a kingdom line before a channel is chosen.
    EXPECT_EQ(errorOf(client->exchange(sendChatRequest(0, "anyone?").bytes())), 20009);

    EXPECT_EQ(linesOnChoosing(*client, 1), 0);
    EXPECT_EQ(linesOnChoosing(second, 1), 0);
    ASSERT_EQ(errorOf(client->exchange(sendChatRequest(0, "kept").bytes())), 0);
    // Moves the sender out while the second session stays in channel 1, so coming back must find
    // the one line.
    EXPECT_EQ(linesOnChoosing(*client, 2), 0);
    // The line outlives its sender's leaving while another stays.
    EXPECT_EQ(linesOnChoosing(*client, 1), 1);
    EXPECT_EQ(linesOnChoosing(*client, 2), 0);
    // The sender has just left again, so this takes the last member out of channel 1; the next
    // call finds 0 lines where there was 1.
    EXPECT_EQ(linesOnChoosing(second, 3), 0);
    EXPECT_EQ(linesOnChoosing(second, 1), 0);

    // An alliance's lines end with the alliance.
    service().player(0).gold = 10000;
    ASSERT_EQ(errorOf(client->exchange(Wire().i32(40301).str("Short Lived").i32(1).bytes())), 0);
    // Kept in a local because the lines are looked up by this id after the alliance has ended.
    const int32_t alliance = static_cast<int32_t>(service().player(0).allianceId);
    // Alliance lines are stored under the negated id and language channels under their positive
    // number, so a positive id keeps alliance 3 (-3) apart from channel 3.
    ASSERT_GT(alliance, 0);
    ASSERT_EQ(errorOf(client->exchange(sendChatRequest(1, "ours").bytes())), 0);
    EXPECT_EQ(service().chatLines(-alliance).size(), 1u);
    ASSERT_EQ(errorOf(client->exchange(Wire().i32(40312).bytes())), 0);
    EXPECT_TRUE(service().chatLines(-alliance).empty());
}

TEST_F(ChatSessionsTest, TwoPlayersAtOnceEachChangeOnlyTheirOwnCity)
{
    ASSERT_FALSE(data.failed);
    start();
    ServerSocketClient second(port());
    Player* first = logIn(channelRegister("a"));
    ASSERT_NE(first, nullptr);
    // Starts an order in the first player's city before the second one registers, so anything
    // shared between them would show in the newcomer's food or order list.
    auto* levelUp = new ProtocolBuildingLevelUp(first->getBuildingData(0));
    ASSERT_TRUE(exchange(levelUp, levelUpRequest(0)));
    EXPECT_EQ(levelUp->getResult(), 0);
    levelUp->release();
    const int64_t firstId = first->getPlayerId();

    // The second login replaces the client's current player.
    Player* other = logIn(channelRegister("b"), &second);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->getPlayerId(), firstId);
    EXPECT_EQ(other->getFood(), 5000);
    EXPECT_EQ(other->getPendingOrders()->count(), 0u);

    // The order ends: only its own player's session hears it.
    serverNow += 480000;
    // The round trip gives a push wrongly sent to this session the chance to be collected before
    // the list is checked.
    const std::optional<WireBytes> ping = second.exchange(Wire().i32(40515).bytes());
    ASSERT_TRUE(ping.has_value());
    EXPECT_TRUE(second.pushes().empty());
    const std::optional<WireBytes> push = client->next();
    ASSERT_TRUE(push.has_value());
    // In a push the word at offset 4 is the message code, where a reply has its status.
    EXPECT_EQ(readBigEndian32(push->data() + 4), 51002);
}

// The latest lines of each channel, as many as the server keeps, come back after a restart in the
// order they were said; an alliance's lines end with it for good.
TEST_F(ChatSessionsTest, EachChannelsLatestLinesOutlastARestartOfTheServer)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("a")), nullptr);
    EXPECT_EQ(linesOnChoosing(*client, 3), 0);
    service().player(0).gold = 10000;
    ASSERT_EQ(errorOf(client->exchange(Wire().i32(40301).str("Long Lived").i32(1).bytes())), 0);
    const int32_t alliance = static_cast<int32_t>(service().player(0).allianceId);
    ASSERT_GT(alliance, 0);
    // Two more than the 20 lines kept, so the oldest must drop out.
    for (int i = 0; i < 22; ++i)
        ASSERT_EQ(errorOf(client->exchange(sendChatRequest(0, "line " + std::to_string(i)).bytes())), 0);
    ASSERT_EQ(errorOf(client->exchange(sendChatRequest(1, "ours").bytes())), 0);

    stop();
    start();
    Player* player = logIn(channelLogin("a"));
    ASSERT_NE(player, nullptr);
    // Asks without choosing a channel again, so kind 0 succeeds after the restart only if the
    // player's choice was kept as well as the lines.
    const auto said = [&](int32_t kind) {
        std::vector<std::string> texts;
        auto* query = new ProtocolQueryChat(kind, 0);
        EXPECT_TRUE(exchange(query, Wire().i32(40103).i32(kind)));
        EXPECT_EQ(query->getResult(), 0);
        for (unsigned int i = 0; query->getChats() != nullptr && i < query->getChats()->count(); ++i) {
            auto* line = static_cast<Chat*>(query->getChats()->objectAtIndex(i));
            EXPECT_EQ(line->getSender()->getPlayerId(), player->getPlayerId());
            texts.emplace_back(line->getText()->getCString());
        }
        query->release();
        return texts;
    };
    std::vector<std::string> latest;
    for (int i = 2; i < 22; ++i) latest.push_back("line " + std::to_string(i));
    EXPECT_EQ(said(0), latest);
    // The alliance line was said last yet pushed nothing out of channel 3, as each keeps its own
    // list.
    EXPECT_EQ(said(1), std::vector<std::string>{"ours"});

    ASSERT_EQ(errorOf(client->exchange(Wire().i32(40312).bytes())), 0);
    stop();
    start();
    EXPECT_TRUE(service().chatLines(-alliance).empty());
    // Read before anyone logs in, so the lines come from what the server stored, and ending the
    // alliance left the channel's 20 untouched.
    EXPECT_EQ(service().chatLines(3).size(), 20u);
}

}  // namespace
