/*
 * Checks what the game server does with its SQLite players' file after something besides its own
 * normal writing has touched it, or while something else holds it. Most tests fill the file
 * through a GameService or ServerStore in an inner scope, alter it through a raw SQLite connection
 * in the next, and open it again to see what is refused, kept or brought forward. The scopes set
 * the order: each closes its connection before the next step begins. Refusals at start are mostly
 * checked on the real executable, by its exit status and error text, while failed requests go over
 * a socket to a server the fixture starts.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/linux/AppProcess.h"
#include "chat/ChatLine.h"
#include "loop/DataFolderLock.h"
#include "support/Patience.h"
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
    // Opens for reading and writing and creates the file when there is none, so a test can also
    // begin with a file it lays out itself.
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    // Closing rolls back a transaction still open, so an ASSERT that leaves a test between BEGIN
    // IMMEDIATE and ROLLBACK does not leave the file locked.
    ~OtherConnection() { sqlite3_close(m_db); }
    // Not copyable, since two owners of one handle would close it twice.
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    // Runs several statements parted by semicolons in order and stops at the first that fails,
    // which then makes the result false.
    bool exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The first column of the first row, or -1 when the query gives no row or does not compile:
    // the statement then stays null, and stepping it yields no row.
    int64_t number(const std::string& sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr);
        const int64_t value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return value;
    }

    // As number(), but empty without a row. The value is copied out before the statement is
    // finalized, because SQLite's column memory ends with it.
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

// The username comes from the id, so two players clash on it only when a test sets it by hand. The
// name is the same for all of them.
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
    // The 32-bit number at byte 4 is 0 for a success. A failure has its code in the four bytes
    // from 8 on, so it is whole only from 12 bytes; each size is checked before the read that
    // needs it.
    if (!reply || reply->size() < 8) return -1;
    if (readBigEndian32(reply->data() + 4) == 0) return 0;
    return reply->size() < 12 ? -1 : readBigEndian32(reply->data() + 8);
}

// Only the permission bits, without the file type. A file that cannot be looked up gives 0, so a
// missing one never passes for 0600.
mode_t modeOf(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// A port nobody listens on now.
int freePort()
{
    int port = 0;
    // Port 0 lets the system choose, and the chosen number comes back through the pointer. The
    // socket is closed again so that the server under test can bind that port itself.
    const int fd = ServerLoop::listen(0, &port);
    ::close(fd);
    return port;
}

// The server's executable started on a data folder as a player starts it. A server that takes the
// file says so and serves: it is then stopped as a player stops it, and exits with 0.
struct Run
{
    bool served = false;
    // The raw wait status, to be read with the WIFEXITED family of macros; -1 means there is none.
    int status = -1;
    std::string err;
};

// Waits for the line that names the game port, which tells a serving process from a refused one.
// SIGTERM goes only to a server that served, so the status of a refused one is its own doing.
Run runServer(const std::string& folder)
{
    app_process::Process server(BRENNMAR_SERVER_EXECUTABLE,
                                {"--data", folder, "--update-port", std::to_string(freePort()), "--game-port",
                                 std::to_string(freePort())},
                                app_process::environmentWithout({}, {}));
    Run run;
    run.served = server.waitForOutput("game port", kPatience);
    if (run.served) server.signal(SIGTERM);
    run.status = server.wait(kPatience);
    // Read after the wait, so that what the process wrote on its way out is included.
    run.err = server.err;
    return run;
}

// Refused with a message and the status 1: never started, never aborted.
void expectRefused(const Run& run, const std::vector<std::string>& named)
{
    EXPECT_FALSE(run.served);
    // The -1 is ruled out first, since the macros mean something only on a real status. WIFEXITED
    // is false for a process ended by a signal, as an abort would end it.
    EXPECT_TRUE(run.status != -1 && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status << run.err;
    for (const std::string& text : named) EXPECT_NE(run.err.find(text), std::string::npos) << text << " in " << run.err;
}

using PlayerFileSafetyTest = SocketServerTest;

// A file laid out otherwise than the server's is refused whole, with what differs named, and left
// as it was: no table made beside a renamed one, no version written over a newer one.
TEST_F(PlayerFileSafetyTest, AFileNotLaidOutAsTheServersIsRefusedAtStartNamingWhatDiffers)
{
    struct Case
    {
        const char* change;
        std::vector<std::string> named;
    };
    // Each change is SQL run on a sound file, and each text beside it must appear in the server's
    // error output.
    const std::vector<Case> cases = {
        {"PRAGMA user_version = 99", {"version 99", "newer"}},
        {"PRAGMA user_version = -1", {"version -1"}},
        {"ALTER TABLE players RENAME TO players_old", {"table players is missing"}},
        {"ALTER TABLE mails DROP COLUMN rewards", {"table mails has no column rewards"}},
        {"ALTER TABLE mail_counters RENAME TO kept_counters", {"table mail_counters is missing"}},
        {"ALTER TABLE heroes ADD COLUMN mood INTEGER", {"table heroes", "does not know: mood"}},
        // A file from before versions with the players table gone is no file this server wrote.
        {"ALTER TABLE players RENAME TO players_old; PRAGMA user_version = 0", {"table players is missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Every case starts from an empty folder, so that one change does not carry over into the
        // next.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        {
            GameService service = sampleService(9001, nullptr, database);
            ASSERT_TRUE(service.storeOk()) << service.storeError();
            service.addPlayer("2:a");
        }
        std::string tables;
        {
            OtherConnection other(database);
            ASSERT_TRUE(other.exec(c.change));
            // The names in one string, taken after the change: a table the refused server made,
            // dropped or renamed would show up as a difference.
            tables = other.text("SELECT group_concat(name) FROM sqlite_master");
        }
        // The temporary connection closes at the end of this statement, so the test holds none on
        // the file while the server runs.
        const int64_t version = OtherConnection(database).number("PRAGMA user_version");
        std::vector<std::string> named = c.named;
        // Whatever differs, the message must also give the path of the file.
        named.push_back(database);
        expectRefused(runServer(folder.path()), named);
        OtherConnection after(database);
        EXPECT_EQ(after.text("SELECT group_concat(name) FROM sqlite_master"), tables);
        EXPECT_EQ(after.number("PRAGMA user_version"), version);
    }
}

// A value the server never writes (the wrong type, past the bits it is kept in, a list that does
// not parse) refuses the file with its table, row and column named, and the server exits.
TEST_F(PlayerFileSafetyTest, AValueTheServerNeverWritesRefusesTheFileNamingItsTableRowAndColumn)
{
    struct Case
    {
        const char* table;
        const char* column;
        const char* value;
    };
    // The values are SQL literals pasted into the UPDATE as they stand, so texts bring their own
    // quotes. 5000000000 is past 32 bits, where the signed limit is 2147483647, and
    // 99999999999999999999 is past 64 bits; 1.5 and x'01' are a fraction and a blob in place of a
    // level.
    const std::vector<Case> cases = {
        {"mails", "rewards", "'abc:1;'"},
        {"mails", "rewards", "'1:99999999999999999999;'"},
        {"mails", "read", "2"},
        {"players", "food", "'abc'"},
        {"players", "gold", "5000000000"},
        {"players", "resource_carries", "'1 2 3'"},
        {"players", "resource_carries", "'3600000 0 0 0 0 0 0 0 0 0 0'"},
        {"buildings", "level", "1.5"},
        {"heroes", "level", "x'01'"},
        {"shop_states", "state", "x'00'"},
        {"alliance_members", "title", "'chief'"},
        {"counters", "value", "'many'"},
        {"hospitals", "heal_end", "'soon'"},
        {"hospitals", "heal_end", "-9223372036854775807"},
        {"chat_lines", "line", "x'00'"},
        {"chat_lines", "channel", "'kingdom'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.value);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        {
            GameService service = sampleService(9001, nullptr, database);
            ASSERT_TRUE(service.storeOk()) << service.storeError();
            // These calls together must leave at least one row in each table the cases spoil; the
            // check that the row is above 0 stops a case whose table is empty.
            service.seedNeighbours();
            service.addPlayer("2:a");
            service.sayInChannel(1, ChatLine{service.player(0).id, "Bertolf", 1, 2, "", "hello"}.bytes());
        }
        int64_t row = 0;
        {
            OtherConnection other(database);
            // The max over an empty table is a NULL, which reads as 0, and a failed query gives
            // -1, so one comparison catches both.
            row = other.number(std::string("SELECT max(rowid) FROM ") + c.table);
            ASSERT_GT(row, 0);
            ASSERT_TRUE(other.exec(std::string("UPDATE ") + c.table + " SET " + c.column + " = " + c.value +
                                   " WHERE rowid = " + std::to_string(row)));
        }
        // The row in the message is the rowid just updated, so a refusal that blames another row
        // fails the test.
        expectRefused(runServer(folder.path()), {database, std::string("table ") + c.table + ", row " +
                                                               std::to_string(row) + ", column " + c.column});
    }
}

// A file from before the layout had a version, written by a server that knew fewer tables, is
// brought forward: its players are there, the tables it lacked are made, and its version is set.
TEST_F(PlayerFileSafetyTest, AFileFromBeforeVersionsIsBroughtForward)
{
    {
        GameService service = sampleService(9001, nullptr, database);
        service.addPlayer("2:a");
    }
    {
        OtherConnection other(database);
        // Turns a file of today's layout into an older one: two tables fewer, and the version back
        // at 0, which is also what SQLite reports for a file whose version was never set.
        ASSERT_TRUE(other.exec("DROP TABLE gear_crafts; DROP TABLE shop_states; PRAGMA user_version = 0"));
    }
    GameService service = sampleService(9001, nullptr, database);
    ASSERT_TRUE(service.storeOk()) << service.storeError();
    EXPECT_EQ(service.playerCount(), 1u);
    service.addPlayer("2:b");
    OtherConnection after(database);
    EXPECT_GT(after.number("PRAGMA user_version"), 0);
    // The first player's row went with the dropped table, so the single row here was written for
    // the second player into the table made anew.
    EXPECT_EQ(after.number("SELECT count(*) FROM shop_states"), 1);
}

// The write-ahead log is small after the first start and stays small under a stream of writes: on
// a small disk, space freed is space to play in.
TEST_F(PlayerFileSafetyTest, TheLogIsSmallAfterTheFirstStartAndStaysSmallUnderWrites)
{
    // SQLite puts the log beside the file under the same name with -wal added. It may not exist,
    // which counts as 0 bytes.
    const auto logSize = [this] {
        std::error_code missing;
        const auto size = std::filesystem::file_size(database + "-wal", missing);
        return missing ? uintmax_t{0} : size;
    };
    {
        app_process::Process server(BRENNMAR_SERVER_EXECUTABLE,
                                    {"--data", folder.path(), "--update-port", std::to_string(freePort()),
                                     "--game-port", std::to_string(freePort())},
                                    app_process::environmentWithout({}, {}));
        ASSERT_TRUE(server.waitForOutput("game port", kPatience)) << server.err;
        // Measured while the server still runs, because SQLite removes the log when the last
        // connection closes in good order.
        EXPECT_LE(logSize(), 64u * 1024u);
        server.signal(SIGTERM);
        // The process must be gone before the service below opens the same file.
        server.wait(kPatience);
    }
    GameService service = sampleService(9001, nullptr, database);
    ASSERT_TRUE(service.storeOk()) << service.storeError();
    uintmax_t largest = 0;
    for (int pass = 0; pass < 40; ++pass) {
        service.beginPass();
        // Numbers run on across passes, so all 400 players are new: pass 3 with i 4 gives 2:w34.
        for (int i = 0; i < 10; ++i) service.addPlayer("2:w" + std::to_string(pass * 10 + i));
        ASSERT_TRUE(service.endPass());
        // The peak over all passes is kept, since a log that grew large and shrank again would
        // pass a check made only at the end.
        largest = std::max(largest, logSize());
    }
    EXPECT_LE(largest, 1024u * 1024u);
}

// Overwrites the root page of the players table on disk and expects the store to fail as a whole:
// no player is loaded, and the error gives the path, a command to check the file and the word
// backup.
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
    // Page 1 holds the schema, so a root page above 1 means the junk hits the players table alone.
    // A -1 from a failed query stops here too.
    ASSERT_GT(page, 1);
    {
        std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
        // Pages count from 1, hence the minus one. With page 3 of 4096 bytes the junk begins at 2
        // x 4096 + 8 = 8200 and is 4080 bytes long, which leaves the first and last 8 bytes of the
        // page as they were.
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

// Deletes the newest player's row between two runs and expects the next id to go on from the
// deleted one.
TEST_F(PlayerFileSafetyTest, ANewPlayerNeverGetsAnIdGivenBeforeEvenWhenItsRowIsGone)
{
    int64_t last = 0;
    {
        GameService service = sampleService(9001, nullptr, database);
        service.addPlayer("2:a");
        // addPlayer gives what player() takes to find the new player, whose id is the highest
        // handed out so far.
        last = service.player(service.addPlayer("2:b")).id;
    }
    {
        OtherConnection other(database);
        ASSERT_TRUE(other.exec("DELETE FROM players WHERE id = " + std::to_string(last)));
    }
    GameService service = sampleService(9001, nullptr, database);
    ASSERT_TRUE(service.storeOk());
    ASSERT_EQ(service.playerCount(), 1u);
    // The next id cannot come from the highest row left. If the deleted player had id 2 and the
    // other 1, the new one must get 3, not 2 again.
    EXPECT_EQ(service.player(service.addPlayer("2:c")).id, last + 1);
}

// The first lock sits in a pointer so that it can be let go in the middle of the test, while the
// refused second one still exists.
TEST_F(PlayerFileSafetyTest, ASecondServerOnTheSameFolderIsRefusedUntilTheFirstEnds)
{
    auto first = std::make_unique<DataFolderLock>(folder.path());
    ASSERT_TRUE(first->held()) << first->error();
    // Both are taken in one process, so the lock must shut out a second holder there as well,
    // which plain fcntl record locks do not do.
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
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at its first
        // write and leave the server free to save.
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        const std::optional<WireBytes> reply = client->exchange(levelUpRequest(0).bytes());
        EXPECT_EQ(failureOf(reply), 20004);
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    // Neither the running server nor the file kept the costs or the order.
    Player* now = logIn(channelLogin("9"));
    ASSERT_NE(now, nullptr);
    // A new player has 5000 food and this level-up costs 2000, so a kept change would show as
    // 3000.
    EXPECT_EQ(now->getFood(), 5000);
    EXPECT_EQ(now->getPendingOrders()->count(), 0u);
    // The restart makes the server read the file again, so the checks after it speak for what was
    // stored and those before it for what the running server held.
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

// Holds the write lock during a register. The failed register must leave nothing in memory, no
// account to log into, and the same platform id still free to register.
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
    // The length is given because a string built from the literal alone would end at the NUL: 7
    // characters, the NUL and 4 more make 12.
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
        // This channel is the other one up to its NUL, so a store that cut texts there would give
        // both players the same channel.
        ASSERT_TRUE(store.save(storedPlayer(11, "2:alice")));
    }
    // A second store on the same path, so what is compared has been through the file.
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
    // The id up to its NUL is that of the player just registered, so the count of 1 below shows
    // that no second player came of it.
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
    // The username storedPlayer gave to id 1. Id and channel still differ, so the username alone
    // makes the clash.
    clash.username = "guest1";
    EXPECT_FALSE(store.save(clash));
    const std::vector<ServerPlayer> players = store.load();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].id, 1);
}

// Begins with a file that holds only a table the server does not know and has no version set. The
// store takes it and narrows its permissions to the owner's.
TEST_F(PlayerFileSafetyTest, ThePlayersFileIsTheOwnersAloneAnOlderOneToo)
{
    {
        OtherConnection other(database);
        ASSERT_TRUE(other.exec("CREATE TABLE old (x)"));
    }
    // Set outright, because the mode of a new file depends on the umask of whoever runs the test.
    ASSERT_EQ(::chmod(database.c_str(), 0644), 0);
    GameService service = sampleService(9001, nullptr, database);
    ASSERT_TRUE(service.storeOk());
    service.addPlayer("2:x");
    EXPECT_EQ(modeOf(database), 0600u);
    // The service is still open here, which keeps the log and the shared-memory file in place. A
    // missing one would give 0 and fail.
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
    // The password in plain comes from the client's own Player, since the file is expected to hold
    // only a hash of it.
    const std::string password = made->getPassword()->getCString();
    const auto byPassword = [&](const std::string& word) {
        return Wire().i32(40002).i32(2).i32(2).str("").i32(0).i32(0).i32(0).i32(1).str(username).str(word);
    };
    const std::string kept = OtherConnection(database).text("SELECT password FROM players");
    // The prefix that crypt(3) gives to yescrypt hashes; rfind from position 0 makes this a test
    // of how the text begins.
    EXPECT_EQ(kept.rfind("$y$", 0), 0u) << kept;
    EXPECT_EQ(kept.find(password), std::string::npos);
    ASSERT_NE(logIn(byPassword(password)), nullptr);

    // A file of before: the password in plain.
    stop();
    // Written while the server is stopped, so the next start reads the plain word from the file.
    ASSERT_TRUE(OtherConnection(database).exec("UPDATE players SET password = 'plainword'"));
    start();
    // One character short here and one too long at the end: a comparison that stopped at the
    // shorter of the two words would let either in.
    EXPECT_EQ(logIn(byPassword("plainwor")), nullptr);
    ASSERT_NE(logIn(byPassword("plainword")), nullptr);
    const std::string upgraded = OtherConnection(database).text("SELECT password FROM players");
    EXPECT_EQ(upgraded.rfind("$y$", 0), 0u) << upgraded;
    stop();
    start();
    // This login comes after another restart, so it is checked against the hash that replaced the
    // plain word.
    EXPECT_NE(logIn(byPassword("plainword")), nullptr);
    EXPECT_EQ(logIn(byPassword("plainwords")), nullptr);
}

}  // namespace
