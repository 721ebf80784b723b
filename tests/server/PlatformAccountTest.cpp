#include <gtest/gtest.h>

#include <sqlite3.h>

#include "SocketServerTest.h"

namespace {

// Platform logins as a stranger would try them: the server has no platform to ask, so only the
// secret kept at registration lets anyone in.
class PlatformAccountTest : public SocketServerTest
{
protected:
    // The reply's outcome: 0 for success, else the error code; -1 without a reply.
    static int32_t outcome(const std::optional<WireBytes>& reply)
    {
        if (!reply || reply->size() < 8) return -1;
        if (readBigEndian32(reply->data() + 4) == 0) return 0;
        return reply->size() >= 12 ? static_cast<int32_t>(readBigEndian32(reply->data() + 8)) : -1;
    }

    static Wire registerAs(int32_t type, const std::string& pushId, const Wire& platformFields)
    {
        return Wire().i32(40001).i32(2).i32(2).str(pushId).i32(type).str("").add(platformFields);
    }
    static Wire loginAs(int32_t type, const std::string& pushId, const Wire& credentials)
    {
        return Wire().i32(40002).i32(2).i32(2).str(pushId).i32(type).i32(0).i32(0).i32(1).add(credentials);
    }

    // The player a register or login on a fresh connection signs in as; -1 when refused, with
    // the error in `error`, and then the connection has no player to act for.
    int64_t signIn(const Wire& request, int32_t* error = nullptr)
    {
        ServerSocketClient connection(port());
        const std::optional<WireBytes> reply = connection.exchange(request.bytes());
        const int32_t result = outcome(reply);
        if (error != nullptr) *error = result;
        if (result == 0) {
            MISocketBuffer* buffer = receiveBufferOf(*reply, 8);
            Player* player = Player::create();
            const bool read = player->readFromBuffer(buffer);
            buffer->release();
            const int64_t id = read ? player->getPlayerId() : -2;
            player->release();
            return id;
        }
        EXPECT_EQ(outcome(connection.exchange(Wire().i32(40201).i32(0).i64(-1).bytes())), 20004);
        return -1;
    }
};

TEST_F(PlatformAccountTest, OnlyTheSecretKeptAtRegistrationSignsInToAPlatformAccount)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::string home = "3c1f0e9a7b5d4c2e8f6a0b1c2d3e4f5a";
    const int64_t owner = signIn(registerAs(20, home, Wire().str("424242")));
    ASSERT_GT(owner, 0);
    const int64_t tokenOwner = signIn(registerAs(3, home, Wire().str("737373").str("real-token")));
    ASSERT_GT(tokenOwner, 0);
    ASSERT_EQ(service().playerCount(), 2u);

    struct Case
    {
        const char* name;
        Wire request;
        int32_t error;
    };
    const std::vector<Case> refused = {
        {"type 20, the id alone", loginAs(20, "", Wire().str("424242")), 20010},
        {"type 20 from another installation", loginAs(20, "another-install", Wire().str("424242")), 20010},
        {"type 20 registered again elsewhere", registerAs(20, "another-install", Wire().str("424242")),
         20010},
        {"type 3 with a made-up token", loginAs(3, home, Wire().str("737373").str("made-up")), 20010},
        {"type 3 without a token", loginAs(3, home, Wire().str("737373").str("")), 20010},
        {"type 2, a token alone", loginAs(2, home, Wire().str("real-token")), 20010},
        {"type 6, nothing at all", loginAs(6, home, Wire()), 20010},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        int32_t error = 0;
        EXPECT_EQ(signIn(c.request, &error), -1);
        EXPECT_EQ(error, c.error);
    }
    // Registering the id without a secret makes a player of its own, bound to nothing.
    const int64_t loose = signIn(registerAs(20, "", Wire().str("424242")));
    EXPECT_GT(loose, 0);
    EXPECT_NE(loose, owner);
    int32_t error = 0;
    EXPECT_EQ(signIn(loginAs(20, "", Wire().str("424242")), &error), -1);

    // The owners themselves keep coming in, and so does an id new to the server: it registers.
    EXPECT_EQ(signIn(loginAs(20, home, Wire().str("424242"))), owner);
    EXPECT_EQ(signIn(registerAs(20, home, Wire().str("424242"))), owner);
    EXPECT_EQ(signIn(loginAs(3, "another-install", Wire().str("737373").str("real-token"))), tokenOwner);
    EXPECT_EQ(signIn(loginAs(20, home, Wire().str("515151")), &error), -1);
    EXPECT_EQ(error, 20009);
    EXPECT_EQ(service().playerCount(), 3u);

    // The secret is kept hashed, and across a restart.
    stop();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT hash FROM channel_keys", -1, &s, nullptr), SQLITE_OK);
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const std::string kept = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            EXPECT_EQ(kept.find(home), std::string::npos);
            EXPECT_EQ(kept.find("real-token"), std::string::npos);
            ++rows;
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        EXPECT_EQ(rows, 2);
    }
    start();
    EXPECT_EQ(signIn(loginAs(20, home, Wire().str("424242"))), owner);
    EXPECT_EQ(signIn(loginAs(20, "another-install", Wire().str("424242")), &error), -1);
    EXPECT_EQ(error, 20010);
}

// A file from before secrets were kept has no table of them: it loads whole, and each of its
// platform accounts is bound to the first secret that reaches it.
TEST_F(PlatformAccountTest, AnAccountOfAnOlderFileTakesTheSecretOfItsNextLogin)
{
    ASSERT_FALSE(data.failed);
    start();
    const int64_t owner = signIn(channelRegister("older"));
    ASSERT_GT(owner, 0);
    stop();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE channel_keys; PRAGMA user_version = 0", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    start();
    ASSERT_EQ(service().playerCount(), 1u);
    EXPECT_EQ(signIn(loginAs(20, "first-to-come", Wire().str("older"))), owner);
    int32_t error = 0;
    EXPECT_EQ(signIn(channelLogin("older"), &error), -1);
    EXPECT_EQ(error, 20010);
    stop();
    start();
    EXPECT_EQ(signIn(loginAs(20, "first-to-come", Wire().str("older"))), owner);
}

}  // namespace
