/*
 * Runs the shared AccountCache through saves, loads, broken files and logins, checking both the
 * list in memory and the accounts.xml it writes. Accounts put in by the helper stay in memory
 * until save or a new shown tip sends the list to disk. Saves are written on another thread, so a
 * test waits for them before looking at the file, while load does that waiting itself. The cache
 * is one object for the whole program, so the fixture empties it after each test to keep accounts
 * from reaching the next one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "game/data/DataTestSupport.h"
#include "core/CCPoolManager.h"
#include "engine.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/Player.h"
#include "data/ServerInfoCache.h"
#include "support/PlayerHero.h"

namespace {

class AccountCacheTest : public testing::Test
{
protected:
    // The bundle is a member, so its folder outlives this body and still exists while the cache
    // unloads. The pool is popped last, which lets go of the autoreleased strings the test made.
    ~AccountCacheTest() override
    {
        cache()->unload();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static AccountCache* cache() { return AccountCache::sharedAccountCache(); }
    // bundle.download("accounts.xml") writes to this same path, so a test can plant a file there
    // and read it back.
    std::string filePath() const { return bundle.home.file("data/brennmar/accounts.xml"); }

    // Appends to the end without saving, making the account current or checking that the id is
    // new. Fields not set here keep the defaults that the first test reads back.
    static Account* addAccount(int id, int server, const char* user, const char* password)
    {
        Account* account = Account::create();
        account->setId(id);
        account->setServerId(server);
        account->setUsername(CCString::create(user));
        account->setPassword(CCString::create(password));
        cache()->getAccounts()->addObject(account);
        return account;
    }

    SampleBundle bundle;
};

TEST_F(AccountCacheTest, AccountsSurviveASaveAndALoad)
{
    {
        // A new user's: no file yet. The load says it failed and leaves an empty list.
        CapturedLog log;
        EXPECT_EQ(cache()->load(), 0);
        EXPECT_NE(log.take().find("Account failed to init"), std::string::npos);
    }
    ASSERT_NE(cache()->getAccounts(), nullptr);
    EXPECT_EQ(cache()->getAccounts()->count(), 0u);
    EXPECT_EQ(cache()->getCurrentAccount(), nullptr);

    // The password has the characters XML must escape, so it comes back whole only if save and
    // load agree on the escaping.
    Account* first = addAccount(4, 12, "alice", "pa<ss>&\"word");
    first->setFacebookId(CCString::create("fb-77"));
    first->setGameRated(1);
    // The ids run 4, then 1: sorting by id on either side of the trip would break the index checks
    // below.
    Account* second = addAccount(1, 3, "bob", "");
    second->setGameShared(1);
    second->addShownTip(100001);  // saves at once
    second->addShownTip(400007);
    second->addShownTip(100001);  // known: nothing changes
    cache()->setCurrentAccount(second);
    // The tips were saved before the current account was chosen, so this save is the one that
    // carries the choice.
    cache()->save();
    ASSERT_TRUE(cache()->waitForSaves());

    // Owner-only, and no temporary file left beside it.
    struct stat info
    {
    };
    ASSERT_EQ(stat(filePath().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions. 0600 is read and write for the
    // owner alone, as the file holds passwords.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(TemporaryFolder::entries(bundle.home.file("data/brennmar/")).size(), 1u);

    // Emptying the cache first proves that the values below come from the file. The two pointers
    // from before must not be used after this.
    cache()->unload();
    ASSERT_EQ(cache()->load(), 1);
    CCArray* accounts = cache()->getAccounts();
    ASSERT_EQ(accounts->count(), 2u);
    auto* a = static_cast<Account*>(accounts->objectAtIndex(0));
    auto* b = static_cast<Account*>(accounts->objectAtIndex(1));
    EXPECT_EQ(a->getId(), 4);
    EXPECT_EQ(a->getServerId(), 12);
    EXPECT_STREQ(a->getUsername()->getCString(), "alice");
    EXPECT_STREQ(a->getPassword()->getCString(), "pa<ss>&\"word");
    EXPECT_STREQ(a->getFacebookId()->getCString(), "fb-77");
    EXPECT_EQ(a->isGameRated(), 1);
    EXPECT_EQ(a->isGameShared(), 0);
    EXPECT_EQ(a->getShownTipsString(), "");
    EXPECT_EQ(b->getId(), 1);
    // A Facebook id that was never set comes back as an empty string, not as null.
    EXPECT_STREQ(b->getFacebookId()->getCString(), "");
    EXPECT_EQ(b->isGameShared(), 1);
    // 100001 was added twice but is stored once, at the place of its first adding.
    EXPECT_EQ(b->getShownTipsString(), "100001,400007");
    EXPECT_TRUE(b->isTipShown(400007));
    EXPECT_FALSE(b->isTipShown(100002));
    // Compares pointers: the current account is the very object in the list, not a copy of it.
    EXPECT_EQ(cache()->getCurrentAccount(), b);
    EXPECT_EQ(cache()->getAccount(4), a);
    EXPECT_EQ(cache()->getAccount(5), nullptr);
}

TEST_F(AccountCacheTest, AFileWrittenTheOldWayStillLoads)
{
    // World-readable, attributes as the file has always had them, tips that do not parse.
    bundle.download("accounts.xml",
                    "<accounts current_acount_id=\"9\">"
                    "<account id=\"2\" server_id=\"5\" username=\"u\" password=\"p\" facebook_id=\"\" "
                    "is_game_rated=\"0\" is_game_shared=\"1\" feature_shown_tips=\"3,x,,200001\"/>"
                    "<other id=\"1\"/>"
                    "</accounts>");
    ASSERT_EQ(cache()->load(), 1);
    // The element with another name is skipped without failing the load.
    ASSERT_EQ(cache()->getAccounts()->count(), 1u);
    auto* account = static_cast<Account*>(cache()->getAccounts()->objectAtIndex(0));
    // Each tip that is not a number becomes -1 and keeps its place: "3,x,,200001" has a bad second
    // entry and an empty third one.
    EXPECT_EQ(account->getShownTipsString(), "3,-1,-1,200001");
    EXPECT_EQ(cache()->getCurrentAccount(), nullptr);  // no account 9
}

// A failed load returns 0, keeps the accounts read before the fault, picks no current account and
// leaves the file's text alone, so the user's data is still there.
TEST_F(AccountCacheTest, BrokenFilesLoadWhatTheyCanAndAreNotOverwritten)
{
    const std::string good =
        "<account id=\"1\" server_id=\"5\" username=\"u\" password=\"p\" facebook_id=\"\" "
        "is_game_rated=\"0\" is_game_shared=\"0\" feature_shown_tips=\"\"/>";
    struct Case
    {
        std::string file;
        size_t accounts;
    };
    // A bad account id, as in the last case, stops the load, whereas a bad tip number only turns
    // into -1.
    const Case cases[] = {
        {"not xml at all <<<", 0},
        {"<accounts current_acount_id=\"1\">" + good, 0},  // cut short
        {"", 0},
        // The third account lacks its password: the first two stay, the load fails.
        {"<accounts current_acount_id=\"1\">" + good + good +
             "<account id=\"3\" server_id=\"5\" username=\"u\" facebook_id=\"\" is_game_rated=\"0\" "
             "is_game_shared=\"0\" feature_shown_tips=\"\"/>" +
             good + "</accounts>",
         2},
        {"<accounts><account id=\"x\" server_id=\"5\" username=\"u\" password=\"p\" facebook_id=\"\" "
         "is_game_rated=\"0\" is_game_shared=\"0\" feature_shown_tips=\"\"/></accounts>",
         0},
    };
    for (const Case& c : cases) {
        bundle.download("accounts.xml", c.file);
        CapturedLog log;
        // Nothing unloads between the cases. The fourth leaves 2 accounts and the fifth expects 0,
        // so each load has to start from an empty list.
        EXPECT_EQ(cache()->load(), 0) << c.file;
        EXPECT_NE(log.take().find("Account failed to init"), std::string::npos) << c.file;
        EXPECT_EQ(cache()->getAccounts()->count(), c.accounts) << c.file;
        // The fourth file names account 1, and an account 1 was read, yet a failed load still
        // makes none current.
        EXPECT_EQ(cache()->getCurrentAccount(), nullptr);
        EXPECT_EQ(TemporaryFolder::read(filePath()), c.file);
    }
}

TEST_F(AccountCacheTest, ALoadRightAfterSavesReadsTheLast)
{
    // There is no file yet, so this load fails and leaves an empty list; its result does not
    // matter here.
    cache()->load();
    Account* account = addAccount(1, 3, "bob", "pw");
    // Chosen before the loop so that the saves made by the tips already name this account as
    // current.
    cache()->setCurrentAccount(account);
    // Saves written off this thread: the load that follows waits for them, without being told.
    for (int tip = 1; tip <= 20; ++tip) account->addShownTip(tip);
    ASSERT_EQ(cache()->load(), 1);
    ASSERT_NE(cache()->getCurrentAccount(), nullptr);
    // Each save holds one tip more than the one before, so a load that read an earlier save would
    // give a shorter list.
    EXPECT_EQ(cache()->getCurrentAccount()->getShownTipsString(),
              "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
}

TEST_F(AccountCacheTest, SaveReportsAFailure)
{
    cache()->load();
    addAccount(1, 1, "u", "secret-password");
    // Something that is not a file stands where the accounts go, so the rename cannot replace it.
    bundle.home.makeFolder("data/brennmar/accounts.xml/");
    CapturedLog log;
    cache()->save();
    EXPECT_FALSE(cache()->waitForSaves());
    const std::string logged = log.take();
    EXPECT_NE(logged.find("cannot save the accounts"), std::string::npos);
    // The password begins with this word, so a log that quoted the file's content would be caught.
    EXPECT_EQ(logged.find("secret"), std::string::npos);
    // The temporary file is gone again.
    EXPECT_EQ(TemporaryFolder::entries(bundle.home.file("data/brennmar/")).size(), 1u);
}

TEST_F(AccountCacheTest, LoginsFindTheirAccountOrAddOneInFront)
{
    ServerInfoCache* servers = ServerInfoCache::sharedServerInfoCache();
    ASSERT_EQ(servers->load(), 1);  // server 3 is merged into server 1
    cache()->load();
    addAccount(1, 3, "alice", "old");
    addAccount(4, 2, "bob", "b");
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // The shared slot holds its own reference, which keeps the pointer usable for the logins
    // below.
    player->release();
    player->setPassword(CCString::create("new"));
    struct Login
    {
        const char* user;
        int server;
        bool found;
        int currentId;
    };
    // The cases build on each other. The ids start as 1 and 4, so carl gets 4 + 1 = 5 and alice on
    // server 2 gets 6.
    const Login logins[] = {
        {"alice", 1, true, 1},   // her account on the merged server
        {"carl", 1, false, 5},   // new: after the highest id, in front
        {"alice", 2, false, 6},  // the same user on another server
        {"bob", 2, true, 4},
    };
    for (const Login& login : logins) {
        player->setUsername(CCString::create(login.user));
        // True means an existing account matched. Found or added, the account becomes the current
        // one and takes the player's password.
        EXPECT_EQ(cache()->findOrAddAccount(servers->findServer(login.server)), login.found) << login.user;
        ASSERT_NE(cache()->getCurrentAccount(), nullptr);
        EXPECT_EQ(cache()->getCurrentAccount()->getId(), login.currentId) << login.user;
        EXPECT_STREQ(cache()->getCurrentAccount()->getPassword()->getCString(), "new");
        EXPECT_EQ(cache()->getCurrentAccount()->getServerInfo(), servers->findServer(login.server));
    }
    // Each new account went in front, so the list now runs 6, 5, 1, 4.
    EXPECT_EQ(static_cast<Account*>(cache()->getAccounts()->objectAtIndex(0))->getId(), 6);
    // The login moved alice's account from server 3 to server 1, the one it was merged into.
    EXPECT_EQ(cache()->getAccount(1)->getServerId(), 1);
    // After the largest id the next one wraps as a 32-bit sum, without undefined overflow.
    addAccount(2147483647, 2, "max", "m");
    player->setUsername(CCString::create("dora"));
    EXPECT_FALSE(cache()->findOrAddAccount(servers->findServer(2)));
    // 2147483647 + 1 wraps to -2147483648, written as a difference because 2147483648 itself does
    // not fit an int.
    EXPECT_EQ(cache()->getCurrentAccount()->getId(), -2147483647 - 1);
    EXPECT_FALSE(TemporaryFolder::exists(filePath()));  // nothing saved here
    // Both are global, so they are cleared here or the next test would start with this player and
    // these servers.
    Player::setSharedPlayer(nullptr);
    ServerInfoCache::purgeSharedServerInfoCache();
}

TEST_F(AccountCacheTest, WithoutALoadTheListIsEmptyAndTakesAccounts)
{
    // As a caller finds it before the loading step, or after unload.
    cache()->unload();
    // After unload the list is empty rather than null, so a caller may add to it without loading
    // first.
    ASSERT_NE(cache()->getAccounts(), nullptr);
    EXPECT_EQ(cache()->getAccounts()->count(), 0u);
    EXPECT_EQ(cache()->getAccount(1), nullptr);
    addAccount(1, 2, "alice", "a");
    cache()->setCurrentAccount(cache()->getAccount(1));
    cache()->save();
    ASSERT_TRUE(cache()->waitForSaves());
    EXPECT_EQ(cache()->load(), 1);
    ASSERT_NE(cache()->getCurrentAccount(), nullptr);
    EXPECT_STREQ(cache()->getCurrentAccount()->getUsername()->getCString(), "alice");
}

}  // namespace
