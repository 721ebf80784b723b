/*
 * Logs 199 players in to a server running on its own thread, then troubles that server from
 * further connections and checks in between that the players' requests are not refused. Malformed
 * requests go through one connection, an oversized frame through a second and a flood of file
 * requests through a third. The flood is checked in two stages: first while its sender reads
 * nothing, then as it takes its replies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServerSocketClient.h"
#include "ServerTestSupport.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"

namespace {

// The result stands at byte 4 of a reply and the error code at byte 8. A missing reply or one
// under 12 bytes gives 0 too, the same as success.
int32_t errorOf(const std::optional<WireBytes>& reply)
{
    if (!reply || reply->size() < 12 || readBigEndian32(reply->data() + 4) == 0) return 0;
    return readBigEndian32(reply->data() + 8);
}

class HostileSessionsTest : public testing::Test
{
protected:
    CapturedLog quiet;
    // The server is built on the service, so it is declared after it and destroyed before it.
    GameService service = sampleService();
    LocalServerThread server{service};
};

TEST_F(HostileSessionsTest, BadInputGetsTheFailureReplyOrTheConnectionClosedAndOthersAreStillServed)
{
    ASSERT_TRUE(server.listening());
    // 199 players logged in at once.
    std::vector<std::unique_ptr<ServerSocketClient>> players;
    for (int i = 0; i < 199; ++i) {
        players.push_back(std::make_unique<ServerSocketClient>(server.port()));
        const Wire registration = Wire().i32(40001).i32(2).i32(2).str("").i32(20).str("").str("p" + std::to_string(i));
        const std::optional<WireBytes> reply = players.back()->exchange(registration.bytes());
        ASSERT_TRUE(reply.has_value()) << i;
        ASSERT_EQ(readBigEndian32(reply->data() + 4), 0) << i;
    }
    const auto othersServed = [&] {
        for (auto& player : players) {
            if (errorOf(player->exchange(Wire().i32(40505).bytes())) != 0) return false;
        }
        return true;
    };

    // Answered with the failure reply, the connection kept.
    ServerSocketClient hostile(server.port());
    struct Case
    {
        const char* name;
        Wire request;
    };
    // The five requests share one connection, so each answer also shows that the request before it
    // left the connection open.
    for (const Case& c : {Case{"unknown id", Wire().i32(49999).i32(1)},
                          Case{"city request before a login", Wire().i32(40505)},
                          Case{"register cut short", Wire().i32(40001).i32(2)},
                          Case{"string longer than its frame", Wire().i32(40002).i32(2).i32(2).i32(1 << 30)},
                          Case{"negative string length", Wire().i32(40002).i32(2).i32(2).i32(-5)}}) {
        EXPECT_EQ(errorOf(hostile.exchange(c.request.bytes())), 20004) << c.name;
    }
    EXPECT_TRUE(othersServed());

    // A frame announcing more than the limit is not waited for.
    ServerSocketClient huge(server.port());
    // Just these 12 bytes are sent, so the close cannot depend on the announced rest arriving.
    const Wire oversized = Wire().i32(ServerLoop::kMaxFrameLength + 5).i32(1).i32(40505);
    ASSERT_EQ(::send(huge.fd(), oversized.bytes().data(), oversized.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(oversized.size()));
    EXPECT_TRUE(huge.closedByServer());

    // One that asks for large files and reads nothing: the others are served meanwhile, and its
    // requests wait until it takes its replies, which all come then.
    ServerSocketClient deaf(server.port());
    int32_t largest = 0;
    const std::vector<ResourceList::File>& files = service.resources().files();
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].content.size() > files[static_cast<size_t>(largest)].content.size()) largest = static_cast<int32_t>(i);
    }
    constexpr int kFlood = 300;
    Wire flood;
    // A frame's length leaves itself out: 16 covers the four 4-byte numbers after it.
    for (int i = 0; i < kFlood; ++i) flood.i32(16).i32(i + 1).i32(30002).i32(2).i32(largest);
    ASSERT_EQ(::send(deaf.fd(), flood.bytes().data(), flood.size(), MSG_NOSIGNAL), static_cast<ssize_t>(flood.size()));
    EXPECT_TRUE(othersServed());
    EXPECT_LE(server.loop().unsentBytes(), ServerLoop::Limits().unsentTotal);
    int answered = 0;
    while (answered < kFlood) {
        const std::optional<WireBytes> file = deaf.reply();
        // Stopping at the first missing, short or failed reply lets the count below show how many
        // came.
        if (!file || file->size() < 12 || errorOf(file) != 0) break;
        ++answered;
    }
    EXPECT_EQ(answered, kFlood);
    EXPECT_TRUE(othersServed());
}

}  // namespace
