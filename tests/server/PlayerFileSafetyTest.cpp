#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "loop/DataFolderLock.h"
#include "service/ServerStore.h"
#include "service/StoreText.h"
#include "SocketServerTest.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"

namespace {

// A connection of another process's kind to the players' file, for what a test does behind the
// server's back.
class OtherConnection
{
public:
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    ~OtherConnection() { sqlite3_close(m_db); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    bool exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    int64_t number(const std::string& sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr);
        const int64_t value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return value;
    }

    std::string text(const std::string& sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr);
        std::string value = sqlite3_step(s) == SQLITE_ROW ? StoreText::column(s, 0) : std::string();
        sqlite3_finalize(s);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

ServerPlayer storedPlayer(int64_t id, const std::string& channel)
{
    ServerPlayer p;
    p.id = id;
    p.username = "guest" + std::to_string(id);
    p.name = "Lord";
    p.channel = channel;
    return p;
}

// The error code of a failed reply; 0 for a success, -1 without a whole reply.
int32_t failureOf(const std::optional<WireBytes>& reply)
{
    if (!reply || reply->size() < 8) return -1;
    if (readBigEndian32(reply->data() + 4) == 0) return 0;
    return reply->size() < 12 ? -1 : readBigEndian32(reply->data() + 8);
}

mode_t modeOf(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

using PlayerFileSafetyTest = SocketServerTest;

TEST_F(PlayerFileSafetyTest, ADamagedPlayersTableKeepsTheServerFromStartingAndSaysWhatToDo)
{
    ASSERT_FALSE(data.failed);
    {
        GameService service = sampleService(9001, nullptr, database);
        for (int i = 0; i < 120; ++i) service.addPlayer("2:p" + std::to_string(i));
    }
    int64_t page = 0;
    int64_t pageSize = 0;
    {
        OtherConnection other(database);
        page = other.number("SELECT rootpage FROM sqlite_master WHERE name = 'players'");
        pageSize = other.number("PRAGMA page_size");
    }
    ASSERT_GT(page, 1);
    {
        std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((page - 1) * pageSize + 8);
        const std::string junk(static_cast<size_t>(pageSize) - 16, '\x5a');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }

    GameService damaged = sampleService(9001, nullptr, database);
    EXPECT_FALSE(damaged.storeOk());
    EXPECT_EQ(damaged.playerCount(), 0u);
    EXPECT_NE(damaged.storeError().find(database), std::string::npos) << damaged.storeError();
    EXPECT_NE(damaged.storeError().find("PRAGMA integrity_check"), std::string::npos);
    EXPECT_NE(damaged.storeError().find("backup"), std::string::npos);
}

TEST_F(PlayerFileSafetyTest, ANewPlayerNeverGetsAnIdGivenBeforeEvenWhenItsRowIsGone)
{
    int64_t last = 0;
    {
        GameService service = sampleService(9001, nullptr, database);
        service.addPlayer("2:a");
        last = service.player(service.addPlayer("2:b")).id;
    }
    {
        OtherConnection other(database);
        ASSERT_TRUE(other.exec("DELETE FROM players WHERE id = " + std::to_string(last)));
    }
    GameService service = sampleService(9001, nullptr, database);
    ASSERT_TRUE(service.storeOk());
    ASSERT_EQ(service.playerCount(), 1u);
    EXPECT_EQ(service.player(service.addPlayer("2:c")).id, last + 1);
}

TEST_F(PlayerFileSafetyTest, ASecondServerOnTheSameFolderIsRefusedUntilTheFirstEnds)
{
    auto first = std::make_unique<DataFolderLock>(folder.path());
    ASSERT_TRUE(first->held()) << first->error();
    const DataFolderLock second(folder.path());
    EXPECT_FALSE(second.held());
    EXPECT_NE(second.error().find(folder.path()), std::string::npos) << second.error();
    first.reset();
    EXPECT_TRUE(DataFolderLock(folder.path()).held());
}

TEST_F(PlayerFileSafetyTest, ARequestWhoseSaveFailsIsAnsweredAsFailedAndChangesNothing)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("9")), nullptr);
    {
        // Another process holds the file's write lock while the level-up is asked.
        OtherConnection other(database);
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        const std::optional<WireBytes> reply = client->exchange(levelUpRequest(0).bytes());
        EXPECT_EQ(failureOf(reply), 20004);
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    // Neither the running server nor the file kept the costs or the order.
    Player* now = logIn(channelLogin("9"));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getFood(), 5000);
    EXPECT_EQ(now->getPendingOrders()->count(), 0u);
    stop();
    start();
    Player* after = logIn(channelLogin("9"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getFood(), 5000);
    EXPECT_EQ(after->getPendingOrders()->count(), 0u);

    // Once the lock is gone the same request is answered and kept.
    auto* levelUp = new ProtocolBuildingLevelUp(after->getBuildingData(0));
    ASSERT_TRUE(exchange(levelUp, levelUpRequest(0)));
    EXPECT_EQ(levelUp->getResult(), 0);
    levelUp->release();
    stop();
    start();
    Player* kept = logIn(channelLogin("9"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getPendingOrders()->count(), 1u);
}

TEST_F(PlayerFileSafetyTest, ARegisterWhoseSaveFailsLeavesNoPlayerBehind)
{
    ASSERT_FALSE(data.failed);
    start();
    {
        OtherConnection other(database);
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        const std::optional<WireBytes> reply = client->exchange(channelRegister("5").bytes());
        EXPECT_EQ(failureOf(reply), 20004);
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    EXPECT_EQ(service().playerCount(), 0u);
    EXPECT_EQ(logIn(channelLogin("5")), nullptr);
    ASSERT_NE(logIn(channelRegister("5")), nullptr);
    EXPECT_EQ(service().playerCount(), 1u);
}

// Texts with a NUL inside are kept whole: ids that differ after it stay two players, and mail and
// bookmark texts come back as they went in.
TEST_F(PlayerFileSafetyTest, TextsWithANulInsideAreStoredWhole)
{
    const std::string evil("2:alice\0evil", 12);
    ServerPlayer first = storedPlayer(10, evil);
    first.map.bookmarks.push_back({std::string("home\0away", 9), 3, 4});
    ServerMailBox::Mail mail;
    mail.id = 1;
    mail.title = std::string("hi\0there", 8);
    mail.content = std::string("a\0b\0c", 5);
    first.mailBox.mails.push_back(mail);
    {
        ServerStore store(database);
        ASSERT_TRUE(store.save(first));
        ASSERT_TRUE(store.save(storedPlayer(11, "2:alice")));
    }
    ServerStore store(database);
    const std::vector<ServerPlayer> players = store.load();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].channel, evil);
    EXPECT_EQ(players[1].channel, "2:alice");
    ASSERT_EQ(players[0].map.bookmarks.size(), 1u);
    EXPECT_EQ(players[0].map.bookmarks[0].alias, first.map.bookmarks[0].alias);
    ASSERT_EQ(players[0].mailBox.mails.size(), 1u);
    EXPECT_EQ(players[0].mailBox.mails[0].title, mail.title);
    EXPECT_EQ(players[0].mailBox.mails[0].content, mail.content);
}

TEST_F(PlayerFileSafetyTest, ARegisterWithANulInItsPlatformIdIsRefused)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("alice")), nullptr);
    const std::optional<WireBytes> reply = client->exchange(channelRegister(std::string("alice\0evil", 10)).bytes());
    EXPECT_EQ(failureOf(reply), 20004);
    EXPECT_EQ(service().playerCount(), 1u);
}

// A save that would clash with another player's name fails; it never deletes that player.
TEST_F(PlayerFileSafetyTest, ASaveClashingWithAnotherPlayersNameFailsInsteadOfReplacingIt)
{
    ServerStore store(database);
    ASSERT_TRUE(store.save(storedPlayer(1, "2:a")));
    ServerPlayer clash = storedPlayer(2, "2:b");
    clash.username = "guest1";
    EXPECT_FALSE(store.save(clash));
    const std::vector<ServerPlayer> players = store.load();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].id, 1);
}

TEST_F(PlayerFileSafetyTest, ThePlayersFileIsTheOwnersAloneAnOlderOneToo)
{
    {
        OtherConnection other(database);
        ASSERT_TRUE(other.exec("CREATE TABLE old (x)"));
    }
    ASSERT_EQ(::chmod(database.c_str(), 0644), 0);
    GameService service = sampleService(9001, nullptr, database);
    ASSERT_TRUE(service.storeOk());
    service.addPlayer("2:x");
    EXPECT_EQ(modeOf(database), 0600u);
    EXPECT_EQ(modeOf(database + "-wal"), 0600u);
    EXPECT_EQ(modeOf(database + "-shm"), 0600u);
}

TEST_F(PlayerFileSafetyTest, PasswordsAreKeptHashedAndAnOlderPlainOneIsHashedAtItsFirstLogin)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* made = logIn(Wire().i32(40001).i32(2).i32(2).str("").i32(0).str(""));
    ASSERT_NE(made, nullptr);
    const std::string username = made->getUsername()->getCString();
    const std::string password = made->getPassword()->getCString();
    const auto byPassword = [&](const std::string& word) {
        return Wire().i32(40002).i32(2).i32(2).str("").i32(0).i32(0).i32(0).i32(1).str(username).str(word);
    };
    const std::string kept = OtherConnection(database).text("SELECT password FROM players");
    EXPECT_EQ(kept.rfind("$y$", 0), 0u) << kept;
    EXPECT_EQ(kept.find(password), std::string::npos);
    ASSERT_NE(logIn(byPassword(password)), nullptr);

    // A file of before: the password in plain.
    stop();
    ASSERT_TRUE(OtherConnection(database).exec("UPDATE players SET password = 'plainword'"));
    start();
    EXPECT_EQ(logIn(byPassword("plainwor")), nullptr);
    ASSERT_NE(logIn(byPassword("plainword")), nullptr);
    const std::string upgraded = OtherConnection(database).text("SELECT password FROM players");
    EXPECT_EQ(upgraded.rfind("$y$", 0), 0u) << upgraded;
    stop();
    start();
    EXPECT_NE(logIn(byPassword("plainword")), nullptr);
    EXPECT_EQ(logIn(byPassword("plainwords")), nullptr);
}

}  // namespace
