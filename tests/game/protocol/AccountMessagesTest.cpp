/*
 * Checks the account, hero, item and purchase messages in both directions: the bytes a request
 * encodes, and what a reply or a failure changes in the player, the hero, the accounts, the
 * profile and the shutdown countdown. Most tests create a request, feed it a reply built with Wire
 * through deliverReply or deliverFailure, then inspect both the request and the shared model. That
 * model is global, so the fixture sets up profile and player for each test, and tests that follow
 * a login hold a saved account as well. The last test sends a login through a loopback server
 * instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillData.h"
#include "framework/Profile.h"
#include "framework/net/ServerShutdown.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/PlayerRecordWire.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Hero.h"
#include "model/ReligionData.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/push/NoticeGroup.h"
#include "model/rewards/Reward.h"
#include "protocol/account/ProtocolBindEmail.h"
#include "protocol/account/ProtocolClaimDailyReward.h"
#include "protocol/account/ProtocolConfigNotifySettings.h"
#include "protocol/account/ProtocolGiftCode.h"
#include "protocol/account/ProtocolHeroSkillLevelUp.h"
#include "protocol/account/ProtocolHeroSkillReset.h"
#include "protocol/account/ProtocolLairAttackTimesBuys.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolPlayerChangeNickname.h"
#include "protocol/account/ProtocolPlayerChangePortrait.h"
#include "protocol/account/ProtocolQueryNotifySettings.h"
#include "protocol/account/ProtocolQueryPlayerStatus.h"
#include "protocol/account/ProtocolRegister.h"
#include "protocol/account/ProtocolUnbindEmail.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/items/ProtocolQueryInventory.h"
#include "protocol/items/ProtocolQueryPurchase.h"
#include "protocol/items/ProtocolRestorePurchase.h"
#include "protocol/items/ProtocolUseItem.h"
#include "support/CurrentAccount.h"

namespace {

// One resource reward of gold, and one notice granting gold.
Wire goldReward(int64_t amount)
{
    // The leading 1 is the reward's type, not a count; lists of rewards write their count in front
    // of this.
    return Wire().i32(1).i32(800000).i64(amount);
}
Wire goldNotices(int32_t gold)
{
    // One notice: the count, its type, a change of 10 and a property update. The player's gold
    // ends up at the given value, not raised by the change.
    return Wire().i32(1).i32(0).i64(10).i32(800000).i32(gold);
}

CCString* text(const char* s)
{
    return CCString::create(s);
}

// Replies act on the shared player, so tests read it through current() and hero(). The player
// member keeps pointing at the one the fixture installed, even after a login has replaced it.
class AccountMessagesTest : public ModelTest
{
protected:
    AccountMessagesTest()
    {
        Profile* profile = Profile::sharedProfile();
        profile->setLanguage(2);
        profile->setLoginType(0);
        // Each id and token has its own text, so an encoded string shows which source it was taken
        // from. "alice" and "pw-a" likewise stand apart from the credentials the tests type in.
        profile->setPushRegistrationId(text("push-9"));
        profile->setFacebookId(text("fb-7"));
        profile->setPlatformUserId(text("pu-1"));
        profile->setPlatformToken(text("tok-2"));
        player = installPlayer();
        player->setPlayerId(900001);
        player->setUsername(text("alice"));
        player->setPassword(text("pw-a"));
        // Skill and portrait replies work on the player's hero, so one has to be there. The player
        // keeps it after the local reference is released.
        Hero* hero = Hero::create();
        player->setHero(hero);
        hero->release();
    }
    // The profile is shared by the whole process; without this its login type and ids would carry
    // over into the next test.
    ~AccountMessagesTest() override { Profile::purgeSharedProfile(); }

    // The saved account a login leaves current, for the requests that follow one; taken back,
    // with any a login made current meanwhile, at the end of the scope.
    struct HeldAccount
    {
        // The extra reference keeps the account valid through the destructor, which still needs
        // the pointer after the current account has been dropped.
        HeldAccount() : given(giveAccount()) { given->retain(); }
        ~HeldAccount()
        {
            dropAccount();
            AccountCache::sharedAccountCache()->getAccounts()->removeObject(given);
            given->release();
        }
        Account* given;
    };

    // Searches by id because the position in the list says nothing about it; returns null for an
    // unknown id, which the encoding test checks before using server 2.
    static ServerInfo* server(int32_t id)
    {
        CCArray* servers = ServerInfoCache::sharedServerInfoCache()->getServers();
        for (unsigned int i = 0; i < servers->count(); ++i) {
            auto* server = static_cast<ServerInfo*>(servers->objectAtIndex(i));
            if (server->getId() == id) return server;
        }
        return nullptr;
    }
    // The front part shared by login and register requests. The first 2 is the language set in the
    // constructor: the round trip test, with language 1, expects a 1 there. The string is the push
    // registration id.
    static Wire clientHeader() { return Wire().i32(2).i32(2).str("push-9"); }
    static Player* current() { return Player::sharedPlayer(); }
    static Hero* hero() { return current()->getHero(); }
    static AccountCache* accounts() { return AccountCache::sharedAccountCache(); }
    std::string savedAccounts() const
    {
        // Saving goes on in the background, so the file must not be read before pending saves are
        // done. A missing file reads as an empty text, in which a search finds nothing.
        accounts()->waitForSaves();
        return TemporaryFolder::read(data.bundle.home.file("data/brennmar/accounts.xml")).value_or("");
    }

    SampleGameData data;
    Player* player = nullptr;
};

// One row of the encoding test: the login type to set, how to build the request, and the code and
// fields expected from it.
struct Encoding
{
    std::string name;
    int loginType;
    // A function rather than a finished request, so that it is built after the row's login type
    // has been set.
    std::function<MIProtocol*()> make;
    int32_t code;
    Wire fields;
};

// Compares whole encoded requests with hand-written fields, so a field that is missing, added, of
// another width or out of order fails its row.
TEST_F(AccountMessagesTest, EveryRequestEncodesItsFieldsInOrder)
{
    ASSERT_FALSE(data.failed);
    ASSERT_NE(server(2), nullptr);
    Account* account = Account::create();
    account->setGameRated(1);
    accounts()->setCurrentAccount(account);
    account->release();

    // Returns a builder for one variant. A null user or password leaves that field unset, and the
    // request then falls back to the player's own "alice" and "pw-a". The captured pointers are
    // string literals, so they stay valid until the builder runs.
    auto login = [](bool facebook, bool relogin, const char* user, const char* password) {
        return [=]() -> MIProtocol* {
            auto* login = new ProtocolLogin(server(2), facebook, relogin);
            if (user != nullptr) login->setUsername(text(user));
            if (password != nullptr) login->setPassword(text(password));
            return login;
        };
    };
    auto reg = [](bool facebook) {
        return [=]() -> MIProtocol* { return new ProtocolRegister(server(2), facebook); };
    };
    // The closing 2 is the id of the server logged in to. What follows this head depends on the
    // login type and the two flags.
    auto loginHead = [](int type, int facebook, int relogin) {
        return clientHeader().i32(type).i32(facebook).i32(relogin).i32(2);
    };
    // Register requests carry no server id and no re-login flag. In place of the facebook flag
    // stands the id itself, empty when facebook is not used.
    auto registerHead = [](int type, const char* facebookId) {
        return clientHeader().i32(type).str(facebookId);
    };

    // For logins the facebook flag takes precedence: those rows send "fb-7" and ignore typed
    // credentials and re-login. A re-login without it sends user and password even for a platform
    // type. Otherwise the type decides, and type 6 sends the bare head.
    std::vector<Encoding> cases = {
        {"own account, typed", 0, login(false, false, "bob", "pw-b"), 40002,
         loginHead(0, 0, 0).str("bob").str("pw-b")},
        {"own account, the player's", 1, login(false, false, nullptr, nullptr), 40002,
         loginHead(1, 0, 0).str("alice").str("pw-a")},
        {"platform 2 sends the token only", 2, login(false, false, nullptr, nullptr), 40002,
         loginHead(2, 0, 0).str("tok-2")},
        {"platform 3", 3, login(false, false, nullptr, nullptr), 40002,
         loginHead(3, 0, 0).str("pu-1").str("tok-2")},
        {"platform 20 sends no token", 20, login(false, false, nullptr, nullptr), 40002,
         loginHead(20, 0, 0).str("pu-1")},
        {"unknown type", 6, login(false, false, "bob", "pw-b"), 40002, loginHead(6, 0, 0)},
        {"re-login of a platform account", 2, login(false, true, "bob", "pw-b"), 40002,
         loginHead(2, 0, 1).str("bob").str("pw-b").i32(1)},
        {"facebook", 0, login(true, false, "bob", "pw-b"), 40002, loginHead(0, 1, 0).str("fb-7")},
        {"facebook re-login", 2, login(true, true, nullptr, nullptr), 40002, loginHead(2, 1, 1).str("fb-7")},
        {"register own account", 0, reg(false), 40001, registerHead(0, "")},
        {"register own account, facebook", 1, reg(true), 40001, registerHead(1, "fb-7")},
        {"register platform 2", 2, reg(false), 40001, registerHead(2, "").str("pu-1")},
        {"register platform 3", 3, reg(false), 40001, registerHead(3, "").str("pu-1").str("tok-2")},
        {"register unknown type", 6, reg(false), 40001, registerHead(6, "")},
        {"player status", 0, [] { return new ProtocolQueryPlayerStatus(2); }, 40008, Wire().i32(2)},
        {"purchase", 0,
         [] {
             auto* p = new ProtocolPurchase(true);
             p->setShopItemId(17);
             return p;
         },
         40003, Wire().i32(17).i32(1)},
        {"purchase, no item set", 0, [] { return new ProtocolPurchase(false); }, 40003,
         Wire().i32(-1).i32(0)},
        {"daily reward", 0, [] { return new ProtocolClaimDailyReward(nullptr); }, 40004, Wire()},
        {"purchase query", 0, [] { return new ProtocolQueryPurchase(3); }, 40005, Wire().i32(3)},
        {"inventory", 0, [] { return new ProtocolQueryInventory(); }, 40006, Wire()},
        {"use item", 0, [] { return new ProtocolUseItem(ItemCache::sharedItemCache()->getItem(100), 10); },
         40007, Wire().i32(100).i32(10)},
        {"nickname", 0, [] { return new ProtocolPlayerChangeNickname(current(), text("Neo")); }, 40009,
         Wire().i64(900001).str("Neo")},
        {"portrait", 0, [] { return new ProtocolPlayerChangePortrait(4); }, 40010, Wire().i32(4)},
        {"skill level-up", 0, [] { return new ProtocolHeroSkillLevelUp(2); }, 40012, Wire().i32(2)},
        {"skill reset", 0, [] { return new ProtocolHeroSkillReset(); }, 40013, Wire()},
        {"lair attack times", 0, [] { return new ProtocolLairAttackTimesBuys(); }, 40015, Wire()},
        {"bind e-mail", 0, [] { return new ProtocolBindEmail(text("a@b.example"), text("pw-new")); }, 40251,
         Wire().str("a@b.example").str("pw-new")},
        {"unbind e-mail", 0, [] { return new ProtocolUnbindEmail(text("pw-a")); }, 40252, Wire().str("pw-a")},
        {"gift code", 0, [] { return new ProtocolGiftCode(text("GIFT-1")); }, 40253, Wire().str("GIFT-1")},
        {"query push settings", 0, [] { return new ProtocolQueryNotifySettings(); }, 40254, Wire()},
        {"push settings", 0, [] { return new ProtocolConfigNotifySettings(text("1011")); }, 40255,
         Wire().str("1011")},
        {"restore purchases", 0, [] { return new ProtocolRestorePurchase(); }, 40258, Wire()},
    };
    // Every platform that identifies itself by its user id alone.
    for (int type : {4, 5, 7, 8, 12, 14, 15, 16, 17, 22}) {
        cases.push_back({"platform " + std::to_string(type), type, login(false, false, nullptr, nullptr),
                         40002, loginHead(type, 0, 0).str("pu-1")});
    }
    // These three send the token after the user id when logging in, yet the register rows below
    // expect the user id alone for them.
    for (int type : {9, 10, 11}) {
        cases.push_back({"platform " + std::to_string(type), type, login(false, false, nullptr, nullptr),
                         40002, loginHead(type, 0, 0).str("pu-1").str("tok-2")});
    }
    // Types 2 and 3 have their own rows above: 2 registers with the user id although its login
    // sends the token, and 3 registers with both.
    for (int type : {4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 20, 22}) {
        cases.push_back({"register platform " + std::to_string(type), type, reg(false), 40001,
                         registerHead(type, "").str("pu-1")});
    }

    for (const Encoding& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the request is made and encoded, since the type decides which fields
        // are written.
        Profile::sharedProfile()->setLoginType(c.loginType);
        MIProtocol* request = c.make();
        EXPECT_EQ(request->getCode(), c.code);
        EXPECT_EQ(encodedBytes(request), expectedRequest(c.code, c.fields));
        request->release();
    }
}

// A login builds a new player and installs it once the record has been read in full; until then
// the old player and the account list stay untouched.
TEST_F(AccountMessagesTest, ALoginReplyInstallsTheNewPlayerAndACutOneKeepsTheOld)
{
    ASSERT_FALSE(data.failed);
    const Wire reply = playerRecord(77, "1#carol", "pw-c");
    // Ends the record before its first byte, after four bytes, halfway and one byte before the
    // end.
    for (size_t cut : {size_t{0}, size_t{4}, reply.size() / 2, reply.size() - 1}) {
        SCOPED_TRACE(cut);
        auto* login = new ProtocolLogin(server(1), false, false);
        // The cut also counts the four bytes in front of the fields, so cut + 4 keeps exactly cut
        // bytes of the record.
        deliverReply(login, reply, cut + 4);
        EXPECT_NE(login->getResult(), 0);
        EXPECT_EQ(current(), player);
        login->release();
    }
    // None of the failed logins may have left an account behind.
    EXPECT_EQ(accounts()->getAccounts()->count(), 0u);

    auto* login = new ProtocolLogin(server(1), true, false);
    deliverReply(login, reply);
    EXPECT_EQ(login->getResult(), 0);
    ASSERT_NE(current(), player);
    EXPECT_EQ(current()->getPlayerId(), 77);
    // The record holds "1#carol"; the part up to the # is dropped from the user name, in the
    // player as well as in the saved account.
    EXPECT_STREQ(current()->getUsername()->getCString(), "carol");
    Account* account = accounts()->getCurrentAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->getServerId(), 1);
    EXPECT_STREQ(account->getUsername()->getCString(), "carol");
    EXPECT_STREQ(account->getFacebookId()->getCString(), "fb-player");  // the player's, with the flag
    EXPECT_NE(savedAccounts().find("carol"), std::string::npos);
    EXPECT_EQ(login->getRewards()->count(), 0u);  // not a re-login: no reward list is read
    login->release();
}

// Goes through three logins to one server: a user not saved on this device, a user with a saved
// account, and another new user while the tip groups are absent.
TEST_F(AccountMessagesTest, ALoginMarksEveryTipShownOnlyForAnAccountNewOnThisDevice)
{
    ASSERT_FALSE(data.failed);
    // The sample tables: six tip groups, six scrolls (0-5) and four campaign enemies (1-4).
    std::set<int32_t> expected = {1, 2, 3, 4, 5, 6};
    // Builds the expected ids: fixed ranges, then one per scroll and one per enemy. The offsets
    // are added to the table's id, so scroll 0 gives 400001 and enemy 1 gives 300002.
    for (int32_t id = 100001; id <= 100004; ++id) expected.insert(id);
    for (int32_t id = 200001; id <= 200008; ++id) expected.insert(id);
    for (int32_t scroll = 0; scroll <= 5; ++scroll) expected.insert(scroll + 400001);
    for (int32_t enemy = 1; enemy <= 4; ++enemy) expected.insert(enemy + 300001);

    // Looks up the current account at each call, so the same function serves all three logins. A
    // set makes the order of marking irrelevant.
    auto shownTips = [] {
        std::set<int32_t> shown;
        CCArray* tips = accounts()->getCurrentAccount()->getShownTips();
        for (unsigned int i = 0; i < tips->count(); ++i)
            shown.insert(static_cast<CCInteger*>(tips->objectAtIndex(i))->getValue());
        return shown;
    };

    auto* login = new ProtocolLogin(server(2), false, false);
    deliverReply(login, playerRecord(77, "1#carol", "pw-c"));
    ASSERT_EQ(login->getResult(), 0);
    EXPECT_EQ(shownTips(), expected);
    login->release();

    // A saved account of another user on the same server: nothing is marked for it.
    Account* saved = Account::create();
    // The login finds this account by server id and user name: the record for "dave" on server 2
    // must reuse it rather than add a second one.
    saved->setId(9);
    saved->setServerId(2);
    saved->setUsername(text("dave"));
    accounts()->getAccounts()->addObject(saved);
    saved->release();
    login = new ProtocolLogin(server(2), false, false);
    deliverReply(login, playerRecord(78, "1#dave", "pw-d"));
    ASSERT_EQ(login->getResult(), 0);
    // Compares pointers to prove the reuse. Its password is still brought up to date with the one
    // in the record.
    EXPECT_EQ(accounts()->getCurrentAccount(), saved);
    EXPECT_TRUE(shownTips().empty());
    EXPECT_STREQ(saved->getPassword()->getCString(), "pw-d");
    login->release();

    // A downloaded feature_unlock.xml that fails at its root leaves no tip groups (the start-up
    // goes on past it): the other tips are still marked for the next new account.
    data.bundle.download("feature_unlock.xml", "<feature_unlock/>");
    EXPECT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 0);
    ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->getFeatureTipGroups(), nullptr);
    login = new ProtocolLogin(server(2), false, false);
    deliverReply(login, playerRecord(79, "1#erin", "pw-e"));
    ASSERT_EQ(login->getResult(), 0);
    // Ids 1 to 6 are the tip groups, which cannot be marked without their table. The rest of the
    // set must stay complete.
    for (int32_t group = 1; group <= 6; ++group) expected.erase(group);
    EXPECT_EQ(shownTips(), expected);
    login->release();
}

// Two ways for the server to hand over a platform user id: appended to a successful login record,
// or as the body of failure 20009. Which of them applies depends on the login type.
TEST_F(AccountMessagesTest, PlatformUserIdsArriveWithTheLoginOfType2AndTheMissingAccountOf2And8)
{
    ASSERT_FALSE(data.failed);
    Profile* profile = Profile::sharedProfile();
    profile->setLoginType(2);
    auto* login = new ProtocolLogin(server(1), false, false);
    // For type 2 the record is followed by one more string, which replaces the "pu-1" set by the
    // fixture.
    deliverReply(login, playerRecord(77, "1#carol", "pw-c").str("pu-new"));
    EXPECT_EQ(login->getResult(), 0);
    EXPECT_STREQ(profile->getPlatformUserId()->getCString(), "pu-new");
    login->release();
    Player* signedIn = current();

    struct Case
    {
        int type;
        const char* expected;
    };
    // Types 2 and 8 take the id from the failure, 4 and 0 leave theirs alone. In all four cases
    // the signed-in player must remain.
    for (const Case& c : {Case{2, "pu-20009"}, Case{8, "pu-20009"}, Case{4, "pu-1"}, Case{0, "pu-1"}}) {
        SCOPED_TRACE(c.type);
        profile->setLoginType(c.type);
        // Put back before each case: otherwise the id stored for type 8 would still be there when
        // type 4 expects "pu-1".
        profile->setPlatformUserId(text("pu-1"));
        login = new ProtocolLogin(server(1), false, false);
        deliverFailure(login, 20009, Wire().str("pu-20009"));
        EXPECT_EQ(login->getErrorCode(), 20009);
        EXPECT_STREQ(profile->getPlatformUserId()->getCString(), c.expected);
        EXPECT_EQ(current(), signedIn);
        login->release();
    }
}

// With the re-login flag set, a reward list follows the player record: a count and then that many
// rewards. A count of 0 is a valid, empty list.
TEST_F(AccountMessagesTest, AReloginReadsItsRewardList)
{
    ASSERT_FALSE(data.failed);
    for (int32_t count : {0, 2}) {
        SCOPED_TRACE(count);
        Wire rewards = Wire().i32(count);
        // The amounts are 50 and 51, so checking the second entry for 51 shows that order and
        // field boundaries held.
        for (int32_t i = 0; i < count; ++i) rewards.add(goldReward(50 + i));
        auto* login = new ProtocolLogin(server(1), false, true);
        deliverReply(login, playerRecord(77, "1#carol", "pw-c").add(rewards));
        EXPECT_EQ(login->getResult(), 0);
        ASSERT_EQ(login->getRewards()->count(), static_cast<unsigned int>(count));
        if (count > 0) {
            EXPECT_EQ(static_cast<Reward*>(login->getRewards()->objectAtIndex(1))->getAmount(), 51);
        }
        login->release();
    }
}

// Registering installs the player and saves an account as a login does, but the facebook id comes
// from the profile, whereas a facebook login takes the one in the player record.
TEST_F(AccountMessagesTest, ARegisterInstallsThePlayerAndSavesItsAccount)
{
    ASSERT_FALSE(data.failed);
    auto* reg = new ProtocolRegister(server(2), true);
    deliverReply(reg, playerRecord(81, "1#erin", "pw-e"));
    EXPECT_EQ(reg->getResult(), 0);
    EXPECT_EQ(current()->getPlayerId(), 81);
    ASSERT_NE(accounts()->getCurrentAccount(), nullptr);
    EXPECT_STREQ(accounts()->getCurrentAccount()->getFacebookId()->getCString(), "fb-7");  // the device's
    EXPECT_NE(savedAccounts().find("erin"), std::string::npos);
    reg->release();

    // Thirty bytes end inside the record, so the reading fails and player 81 from the first half
    // stays installed.
    reg = new ProtocolRegister(server(2), false);
    deliverReply(reg, playerRecord(82, "1#fay", "pw-f"), 30);
    EXPECT_NE(reg->getResult(), 0);
    EXPECT_EQ(current()->getPlayerId(), 81);
    reg->release();
}

// The countdown starts from reading the record, with nothing else having to pass it on. It belongs
// to ServerShutdown and so goes on after the reply object is released.
TEST_F(AccountMessagesTest, ThePlayerRecordStartsTheShutdownCountdownAsItIsRead)
{
    ASSERT_FALSE(data.failed);
    struct Case
    {
        const char* name;
        std::function<MIProtocol*()> make;
        // Bytes of the reply to keep; SIZE_MAX keeps the whole of it. The last case leaves out the
        // final eight bytes of the record.
        size_t cut;
        int64_t left;
    };
    // The record announces a shutdown in 90000 ms. With the clock moved on by 30000 ms, 60000 are
    // left.
    const Wire record = playerRecord(83, "1#gus", "pw-g", 90000);
    const Case cases[] = {
        {"register", [] { return new ProtocolRegister(server(2), false); }, SIZE_MAX, 60000},
        {"login", [] { return new ProtocolLogin(server(1), false, false); }, SIZE_MAX, 60000},
        // A record cut short announces nothing.
        {"cut register", [] { return new ProtocolRegister(server(2), false); }, 4 + record.size() - 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read with no screen to take the reply; the countdown runs from the reading.
        MIProtocol* reply = c.make();
        deliverReply(reply, record, c.cut);
        reply->release();
        advanceMillis(30000);
        EXPECT_EQ(ServerShutdown::isAnnounced(), c.left != 0);
        EXPECT_EQ(ServerShutdown::getRemaining(), c.left);
        // Clears the shared countdown, so that the cut case expecting 0 does not see what the case
        // before it left.
        ServerShutdown::setRemaining(0, 0);
    }
    // A record without a shutdown ends one announced before.
    ServerShutdown::setRemaining(5000, now());
    // The record built without a shutdown time must replace the 5000 ms countdown set above, not
    // leave it running.
    auto* login = new ProtocolLogin(server(1), false, false);
    deliverReply(login, playerRecord(84, "1#hal", "pw-h"));
    login->release();
    EXPECT_FALSE(ServerShutdown::isAnnounced());
}

// The number given to the request selects what is asked for, and the reply is read accordingly: 1
// for religions, 2 for hero skills.
TEST_F(AccountMessagesTest, PlayerStatusReadsTheReligionsWithTheChosenFirstOrTheHeroSkills)
{
    ASSERT_FALSE(data.failed);
    auto religion = [](int32_t id, const char* name) { return Wire().i32(id).str(name).i64(id * 10); };
    auto* status = new ProtocolQueryPlayerStatus(1);
    status->setTag(7);
    // The reply is the chosen id, the count and the religions. They arrive as 1, 3, 2 and are
    // listed as 3, 1, 2: the chosen one moves to the front and the others keep their order.
    deliverReply(status,
                 Wire().i32(3).i32(3).add(religion(1, "a")).add(religion(3, "c")).add(religion(2, "b")));
    EXPECT_EQ(status->getResult(), 0);
    EXPECT_EQ(status->getTag(), 7);
    EXPECT_EQ(current()->getReligionId(), 3);
    std::vector<int32_t> ids;
    for (unsigned int i = 0; i < status->getReligions()->count(); ++i) {
        ids.push_back(static_cast<ReligionData*>(status->getReligions()->objectAtIndex(i))->getId());
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 1, 2}));
    status->release();

    status = new ProtocolQueryPlayerStatus(1);
    // An id of -1 stands for no religion and has to overwrite the 3 set by the reply before; the
    // list is empty, not null.
    deliverReply(status, Wire().i32(-1).i32(0));
    EXPECT_EQ(status->getResult(), 0);
    EXPECT_EQ(current()->getReligionId(), -1);
    EXPECT_EQ(status->getReligions()->count(), 0u);
    status->release();

    // Skills: the list is replaced; a skill id the table does not know is consumed and left out.
    hero()->setSkillPoints(1);
    CapturedLog log;
    status = new ProtocolQueryPlayerStatus(2);
    // Six points, then three pairs of id and level. If the level behind the unknown 9999 were not
    // consumed, its 2 would be taken as the next id and the entry for skill 3 would be lost.
    deliverReply(status, Wire().i32(6).i32(3).i32(1).i32(4).i32(9999).i32(2).i32(3).i32(1));
    EXPECT_EQ(status->getResult(), 0);
    EXPECT_EQ(hero()->getSkillPoints(), 6);
    ASSERT_EQ(hero()->getSkills()->count(), 2u);
    EXPECT_EQ(hero()->getSkillData(1)->getLevel(), 4);
    EXPECT_EQ(hero()->getSkillData(3)->getLevel(), 1);
    EXPECT_NE(log.take().find("protocol 40008: 1 learned skills of unknown ids skipped"), std::string::npos);
    status->release();
}

// The skill table on the device may lack an id the server accepts. The request then still succeeds
// and updates the points, but adds no entry to the hero.
TEST_F(AccountMessagesTest, AnUnknownHeroSkillIdIsConsumedAndItsEffectSkippedWithALogLine)
{
    ASSERT_FALSE(data.failed);
    CapturedLog log;
    auto* levelUp = new ProtocolHeroSkillLevelUp(9999);
    deliverReply(levelUp, Wire().i32(4).i32(1));
    EXPECT_EQ(levelUp->getResult(), 0);
    EXPECT_EQ(hero()->getSkillPoints(), 4);  // the fields were read all the same
    EXPECT_EQ(hero()->getSkills()->count(), 0u);
    EXPECT_NE(log.take().find("protocol 40012: unknown hero skill 9999"), std::string::npos);
    levelUp->release();

    // An unknown skill at its maximum level: nothing to raise, nothing broken.
    levelUp = new ProtocolHeroSkillLevelUp(9999);
    // Failure 20011 sets a known skill to the maximum in its table. Here there is no table entry
    // to take a maximum from, so the list must stay empty.
    deliverFailure(levelUp, 20011);
    EXPECT_EQ(hero()->getSkills()->count(), 0u);
    levelUp->release();
}

// Follows one skill through two level-ups and two failures that correct the local values, and ends
// with a reset.
TEST_F(AccountMessagesTest, HeroSkillLevelUpAddsOneEntryOnceAndFailuresFixTheModel)
{
    ASSERT_FALSE(data.failed);
    for (int32_t level : {1, 2}) {
        auto* levelUp = new ProtocolHeroSkillLevelUp(3);
        // The first pass sends 4 points and level 1, the second 3 points and level 2. The second
        // has to raise the existing entry, so the list still counts one.
        deliverReply(levelUp, Wire().i32(5 - level).i32(level));
        EXPECT_EQ(levelUp->getSkillId(), 3);
        levelUp->release();
    }
    ASSERT_EQ(hero()->getSkills()->count(), 1u);
    EXPECT_EQ(hero()->getSkillData(3)->getLevel(), 2);
    EXPECT_EQ(hero()->getSkillPoints(), 3);

    auto* levelUp = new ProtocolHeroSkillLevelUp(3);
    deliverFailure(levelUp, 20011);
    EXPECT_EQ(hero()->getSkillData(3)->getLevel(), 5);  // the table's maximum
    levelUp->release();
    levelUp = new ProtocolHeroSkillLevelUp(3);
    // Failure 20013 means there are no points to spend, so the stale local count drops to 0.
    deliverFailure(levelUp, 20013);
    EXPECT_EQ(hero()->getSkillPoints(), 0);
    levelUp->release();

    // A reset empties the list even when the points stay as they were.
    auto* reset = new ProtocolHeroSkillReset();
    // The points sent are 0, which they already are after the failure above. Clearing the skills
    // must therefore not depend on the points changing.
    deliverReply(reset, Wire().i32(0).i32(800000).i32(90));
    EXPECT_EQ(reset->getResult(), 0);
    EXPECT_EQ(hero()->getSkills()->count(), 0u);
    EXPECT_EQ(current()->getGold(), 90);
    reset->release();
}

// Cuts each listed reply at every byte and expects a malformed result with the checked values
// unchanged. Then the whole reply is delivered, which proves that the check does notice a change.
TEST_F(AccountMessagesTest, AReplyThatRunsPastItsPayloadIsAFailureAndChangesNothingAfterTheCut)
{
    ASSERT_FALSE(data.failed);
    // The binding replies change the saved account the login left current.
    const HeldAccount held;
    struct Case
    {
        const char* name;
        // Runs once per cut, after a new player is installed. The nickname row depends on that: it
        // passes current(), which must be the player of this round and not the one present when
        // the table was built.
        std::function<MIProtocol*()> make;
        Wire reply;
        // Whether what the whole reply sets after its reads differs from a new player's.
        std::function<bool()> changed;
    };
    // The checks leave out the gold, although several of these replies carry a gold update ahead
    // of other fields. They look at values such as skills, counts and names.
    const std::vector<Case> cases = {
        {"skill level-up", [] { return new ProtocolHeroSkillLevelUp(1); }, Wire().i32(7).i32(3),
         [] { return hero()->getSkillPoints() != 0 || hero()->getSkills()->count() > 0; }},
        {"skill reset", [] { return new ProtocolHeroSkillReset(); }, Wire().i32(7).i32(800000).i32(90),
         [] { return hero()->getSkillPoints() != 0; }},
        {"lair attack times", [] { return new ProtocolLairAttackTimesBuys(); },
         Wire().i32(800000).i32(90).i32(800022).i32(4).i32(2),
         [] { return current()->getLairAttackTimesBought() != 0; }},
        {"portrait", [] { return new ProtocolPlayerChangePortrait(6); }, Wire().i32(6).i32(800000).i32(90),
         [] { return current()->getPortraitId() != 0 || hero()->getId() != -1; }},
        {"nickname", [] { return new ProtocolPlayerChangeNickname(current(), text("Neo")); },
         Wire().i32(2).i32(800000).i32(90),
         [] { return current()->getRenameCount() != 0 || current()->getName() != nullptr; }},
        {"religions", [] { return new ProtocolQueryPlayerStatus(1); },
         Wire().i32(3).i32(1).i32(3).str("c").i64(1), [] { return current()->getReligionId() != -1; }},
        {"hero skills", [] { return new ProtocolQueryPlayerStatus(2); }, Wire().i32(7).i32(1).i32(1).i32(2),
         [] { return hero()->getSkillPoints() != 0 || hero()->getSkills()->count() > 0; }},
        {"inventory", [] { return new ProtocolQueryInventory(); }, Wire().i32(1).i32(100).i32(3),
         [] { return current()->getItemCount(100) != 0; }},
        {"purchase query", [] { return new ProtocolQueryPurchase(1); },
         Wire().i32(1).i32(100).i32(3).i32(5).i32(1),
         [] { return current()->getPurchaseCount(5) != 0 || current()->getItemCount(100) != 0; }},
        {"use item", [] { return new ProtocolUseItem(ItemCache::sharedItemCache()->getItem(100), 1); },
         Wire().i32(100).i32(3).i32(0).i32(0).i32(9), [] { return current()->getItemCount(100) != 0; }},
        {"unbind", [] { return new ProtocolUnbindEmail(text("pw-a")); }, Wire().str("zed"),
         [] { return current()->getUsername()->compare("alice") != 0; }},
        {"restore purchases", [] { return new ProtocolRestorePurchase(); }, Wire().i32(0).i32(0).i32(3000),
         [] { return current()->getGoldCharged() != 0; }},
        {"bind e-mail", [] { return new ProtocolBindEmail(text("a@b.example"), text("pw-n")); },
         Wire().i32(1).add(goldReward(5)).add(goldNotices(70)),
         [] {
             return current()->getEmailBindCount() != 0 || current()->getUsername()->compare("alice") != 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t cut = 0; cut < c.reply.size(); ++cut) {
            SCOPED_TRACE(cut);
            // A new player for each cut keeps the defaults the checks compare with, such as 0
            // points and religion -1. The user name is set again because two checks compare it
            // with "alice".
            player = installPlayer();
            Hero* h = Hero::create();
            player->setHero(h);
            h->release();
            player->setUsername(text("alice"));
            MIProtocol* request = c.make();
            deliverReply(request, c.reply, cut + 4);
            EXPECT_EQ(request->getResult(), MIProtocol::kMalformedResult);
            EXPECT_FALSE(c.changed());
            request->release();
        }
        // And the whole reply does apply.
        MIProtocol* request = c.make();
        // Uses the player of the last cut, which the failed reply must have left as new; otherwise
        // the check could pass without this reply doing its part.
        deliverReply(request, c.reply);
        EXPECT_EQ(request->getResult(), 0);
        EXPECT_TRUE(c.changed());
        request->release();
    }
}

// Failures carry data too: the server sends the true amount of what was short, and the request
// corrects the local value with it.
TEST_F(AccountMessagesTest, PurchaseRepliesAndFailuresApplyWhatTheyCarry)
{
    ASSERT_FALSE(data.failed);
    auto* purchase = new ProtocolPurchase(false);
    purchase->setShopItemId(5);
    // Order of the fields: property update, shop item and its count, then notices. The gold is set
    // to 40 first and to 45 by the notice.
    deliverReply(purchase, Wire().i32(800000).i32(40).i32(5).i32(2).add(goldNotices(45)));
    EXPECT_EQ(purchase->getResult(), 0);
    EXPECT_EQ(current()->getPurchaseCount(5), 2);
    EXPECT_EQ(current()->getGold(), 45);  // the notice came last
    ASSERT_NE(purchase->getNoticeGroup(), nullptr);
    EXPECT_EQ(purchase->getNoticeGroup()->getNotices()->count(), 1u);
    purchase->release();

    purchase = new ProtocolPurchase(false);
    // Failure 20013 carries the gold and a flag telling whether a notice group follows. With 0
    // there is none and the request's group stays null.
    deliverFailure(purchase, 20013, Wire().i32(800000).i32(3).i32(0));
    EXPECT_EQ(current()->getGold(), 3);
    EXPECT_EQ(purchase->getNoticeGroup(), nullptr);
    purchase->release();

    purchase = new ProtocolPurchase(false);
    // With the flag at 1 the notices are read after the gold, so 8 replaces 3.
    deliverFailure(purchase, 20013, Wire().i32(800000).i32(3).i32(1).add(goldNotices(8)));
    EXPECT_EQ(current()->getGold(), 8);
    ASSERT_NE(purchase->getNoticeGroup(), nullptr);
    purchase->release();

    purchase = new ProtocolPurchase(false);
    // Failure 20014 is about an item: the body is the item id and the number the player really
    // has.
    deliverFailure(purchase, 20014, Wire().i32(100).i32(6));
    EXPECT_EQ(current()->getItemCount(100), 6);
    purchase->release();

    // A query replaces every purchase count; count 0 leaves none.
    auto* query = new ProtocolQueryPurchase(4);
    // The first purchase left a count for shop item 5, so an empty answer has something to remove
    // here.
    deliverReply(query, Wire().i32(0));
    EXPECT_EQ(query->getResult(), 0);
    EXPECT_EQ(current()->getPurchaseCounts()->count(), 0u);
    query->release();

    auto* inventory = new ProtocolQueryInventory();
    deliverReply(inventory, Wire().i32(2).i32(100).i32(4).i32(200).i32(1));
    EXPECT_EQ(current()->getItemCount(100), 4);
    EXPECT_EQ(current()->getItemCount(200), 1);
    inventory->release();
}

// Covers replies whose extra parts vary: a claim that succeeds or fails, an item with or without
// rewards, and failures that correct an item count or the gold.
TEST_F(AccountMessagesTest, DailyRewardUseItemAndLairTimesReplies)
{
    ASSERT_FALSE(data.failed);
    for (int32_t error : {0, 20019}) {
        SCOPED_TRACE(error);
        // Set to 1 in each round, so that the 0 expected after both the success and failure 20019
        // is a real change.
        current()->setDailyCheckCount(1);
        Reward* today = DailyRewardCache::sharedDailyRewardCache()->getTodayReward();
        auto* claim = new ProtocolClaimDailyReward(today);
        if (error == 0) {
            deliverReply(claim, goldNotices(60));
            ASSERT_NE(claim->getNoticeGroup(), nullptr);
            EXPECT_EQ(current()->getGold(), 60);
        } else {
            deliverFailure(claim, error);
        }
        EXPECT_EQ(current()->getDailyCheckCount(), 0);
        // The request takes the reward it was constructed with and lists it even when the claim
        // fails; a null reward gives an empty list.
        EXPECT_EQ(claim->getRewards()->count(), today != nullptr ? 1u : 0u);
        claim->release();
    }

    Item* chip = ItemCache::sharedItemCache()->getItem(100);
    for (int32_t rewards : {0, 1}) {
        SCOPED_TRACE(rewards);
        auto* use = new ProtocolUseItem(chip, 2);
        Wire list = Wire().i32(rewards);
        if (rewards > 0) list.add(goldReward(9));
        // The 8 is the new number of items owned, not the number used. The result value comes
        // after the reward list, so reading 12 shows that the list ended where it should.
        deliverReply(use, Wire().i32(100).i32(8).i32(0).add(list).i32(12));
        EXPECT_EQ(use->getResult(), 0);
        EXPECT_EQ(current()->getItemCount(100), 8);
        EXPECT_EQ(use->getRewards()->count(), static_cast<unsigned int>(rewards));
        EXPECT_EQ(use->getResultValue(), 12);
        use->release();
    }
    auto* use = new ProtocolUseItem(chip, 50);
    // The request wanted 50, but the server says one is left, and the local count is set to that.
    deliverFailure(use, 20013, Wire().i32(100).i32(1));
    EXPECT_EQ(current()->getItemCount(100), 1);
    use->release();

    auto* buy = new ProtocolLairAttackTimesBuys();
    deliverFailure(buy, 20013, Wire().i32(800000).i32(2));
    EXPECT_EQ(current()->getGold(), 2);
    buy->release();
}

// The replies do not repeat the new name, so the request applies the one it was built with. Rename
// count and gold go to the current player.
TEST_F(AccountMessagesTest, RenameAndPortraitChangeThePlayer)
{
    ASSERT_FALSE(data.failed);
    Player* other = Player::create();
    auto* rename = new ProtocolPlayerChangeNickname(other, text("Neo"));
    deliverReply(rename, Wire().i32(4).i32(800000).i32(70));
    EXPECT_EQ(current()->getRenameCount(), 4);
    EXPECT_EQ(current()->getGold(), 70);
    // The name goes to the player passed in, here deliberately not the current one.
    EXPECT_STREQ(other->getName()->getCString(), "Neo");
    EXPECT_EQ(rename->getPlayer(), other);
    rename->release();
    other->release();

    auto* portrait = new ProtocolPlayerChangePortrait(6);
    deliverReply(portrait, Wire().i32(6).i32(800000).i32(65));
    EXPECT_EQ(current()->getPortraitId(), 6);
    // The portrait reply sets the hero's id along with the player's portrait id.
    EXPECT_EQ(hero()->getId(), 6);
    portrait->release();
}

// Starts with a login, because binding changes the current account and the saved file as well as
// the player, and so needs an account to exist.
TEST_F(AccountMessagesTest, EmailBindingChangesThePlayerTheAccountAndTheSavedFile)
{
    ASSERT_FALSE(data.failed);
    auto* login = new ProtocolLogin(server(1), false, false);
    deliverReply(login, playerRecord(77, "1#carol", "pw-c"));
    login->release();
    // The starting count comes from the player record, so the later checks are made relative to
    // it.
    const int32_t binds = current()->getEmailBindCount();

    for (int32_t count : {0, 1}) {
        SCOPED_TRACE(count);
        const std::string email = "mail" + std::to_string(count) + "@b.example";
        auto* bind = new ProtocolBindEmail(text(email.c_str()), text("pw-n"));
        Wire reply = Wire().i32(count);
        // Rewards and notices follow when the count is above 0; with 0 the reply ends after the
        // count.
        if (count > 0) reply.add(goldReward(5)).add(goldNotices(33));
        deliverReply(bind, reply);
        EXPECT_EQ(bind->getResult(), 0);
        EXPECT_EQ(bind->getRewards()->count(), static_cast<unsigned int>(count));
        // One more bind per pass: the first pass, with count 0, gives binds + 1 and the second
        // gives binds + 2.
        EXPECT_EQ(current()->getEmailBindCount(), binds + count + 1);
        EXPECT_EQ(current()->getUsername()->compare(email.c_str()), 0);
        EXPECT_STREQ(current()->getPassword()->getCString(), "pw-n");
        EXPECT_EQ(accounts()->getCurrentAccount()->getUsername()->compare(email.c_str()), 0);
        EXPECT_STREQ(accounts()->getCurrentAccount()->getPassword()->getCString(), "pw-n");
        EXPECT_NE(savedAccounts().find(email), std::string::npos);
        bind->release();
    }
    EXPECT_EQ(current()->getGold(), 33);

    auto* unbind = new ProtocolUnbindEmail(text("pw-n"));
    // Here the server picks the new user name, and it has to reach the request, the player, the
    // account and the saved file.
    deliverReply(unbind, Wire().str("guest-42"));
    EXPECT_STREQ(unbind->getNewUsername()->getCString(), "guest-42");
    EXPECT_STREQ(current()->getUsername()->getCString(), "guest-42");
    EXPECT_STREQ(accounts()->getCurrentAccount()->getUsername()->getCString(), "guest-42");
    EXPECT_NE(savedAccounts().find("guest-42"), std::string::npos);
    unbind->release();
}

TEST_F(AccountMessagesTest, GiftCodesPushSettingsAndRestoredPurchases)
{
    ASSERT_FALSE(data.failed);
    auto* gift = new ProtocolGiftCode(text("GIFT-1"));
    deliverReply(gift, Wire().i32(2).add(goldReward(1)).add(goldReward(2)).add(goldNotices(20)));
    EXPECT_EQ(gift->getRewards()->count(), 2u);
    ASSERT_NE(gift->getNoticeGroup(), nullptr);
    // The notice sets the gold to 20. The listed rewards of 1 and 2 do not add to it.
    EXPECT_EQ(current()->getGold(), 20);
    gift->release();

    // The switches read are sent back as they were.
    auto* query = new ProtocolQueryNotifySettings();
    deliverReply(query, Wire().str("10110"));
    ASSERT_NE(query->getSettings(), nullptr);
    // Passes the settings text on unchanged; the query is released after the second request is
    // finished with it.
    auto* config = new ProtocolConfigNotifySettings(query->getSettings());
    EXPECT_EQ(encodedBytes(config), expectedRequest(40255, Wire().str("10110")));
    deliverReply(config);
    EXPECT_EQ(config->getResult(), 0);
    config->release();
    query->release();

    for (int32_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        auto* restore = new ProtocolRestorePurchase();
        Wire reply = Wire().i32(1).add(goldReward(7)).i32(flag);
        if (flag == 1) reply.add(goldNotices(11));
        // The total charged is the last field, behind the optional notices. With flag 0 it follows
        // directly and reads 500; with 1 it reads 501 after the notices.
        deliverReply(restore, reply.i32(500 + flag));
        EXPECT_EQ(restore->getResult(), 0);
        EXPECT_EQ(restore->getRewards()->count(), 1u);
        EXPECT_EQ(restore->getNoticeGroup() != nullptr, flag == 1);
        EXPECT_EQ(current()->getGoldCharged(), 500 + flag);
        restore->release();
    }
}

// A record that cannot be interpreted has no known length, so nothing behind it can be read
// reliably and the reply counts as malformed.
TEST_F(AccountMessagesTest, ARecordOfAnUnknownKindIsAFailureThatAppliesNothingAfterIt)
{
    ASSERT_FALSE(data.failed);
    CapturedLog quiet;
    auto* restore = new ProtocolRestorePurchase();
    deliverReply(restore, Wire().i32(1).i32(77).i32(0).i32(0).i32(900));  // reward type 77
    EXPECT_EQ(restore->getResult(), MIProtocol::kMalformedResult);
    EXPECT_EQ(restore->getRewards()->count(), 0u);
    // The 900 stands behind the unknown reward and must not be applied.
    EXPECT_NE(current()->getGoldCharged(), 900);
    restore->release();

    auto* status = new ProtocolQueryPlayerStatus(1);
    // The count claims 2147483647 religions but one follows. The chosen id 3 is read before the
    // list, so a religion id still at -1 shows that it is applied after the list is complete.
    deliverReply(status, Wire().i32(3).i32(0x7fffffff).i32(3).str("c").i64(1));
    EXPECT_NE(status->getResult(), 0);
    EXPECT_EQ(current()->getReligionId(), -1);
    status->release();
}

// Runs logins and a binding through encoding, a failed read and a full read, then searches the log
// gathered over all of it for credentials, tokens and ids.
TEST_F(AccountMessagesTest, NoSecretOrPayloadReachesTheLog)
{
    ASSERT_FALSE(data.failed);
    // The re-login and the binding below follow a login.
    const HeldAccount held;
    CapturedLog log;
    // Type 3 logs in with both user id and token, which brings both into play for the search
    // below.
    Profile::sharedProfile()->setLoginType(3);
    auto* login = new ProtocolLogin(server(1), false, true);
    login->setUsername(text("secret-user"));
    login->setPassword(text("secret-pass"));
    // The bytes are of no interest here; encoding is run for whatever it may log.
    encodedBytes(login);
    // Ends the reply partway, so that the failure path is logged as well. The cut binding below
    // does the same with two bytes.
    deliverReply(login, playerRecord(77, "1#secret-user", "secret-pass").i32(0), 40);
    login->release();
    login = new ProtocolLogin(server(1), false, false);
    deliverReply(login, playerRecord(77, "1#secret-user", "secret-pass").i32(0));
    login->release();
    auto* bind = new ProtocolBindEmail(text("secret-user"), text("secret-pass"));
    encodedBytes(bind);
    deliverReply(bind, Wire().i32(0), 2);
    bind->release();
    const std::string output = log.take();
    for (const char* secret : {"secret-user", "secret-pass", "tok-2", "pu-1", "fb-7"}) {
        EXPECT_EQ(output.find(secret), std::string::npos) << secret;
    }
}

// Sends a login over a real connection and lets the reply come back through the message pump. This
// uses another fixture, so game data and profile are set up here.
TEST_F(ProtocolRoundTripTest, ALoginGoesOutAndItsReplyInstallsThePlayerOnTheMainThread)
{
    struct ProfileReset
    {
        // Declared first and therefore destroyed last, after the game data. As a destructor it
        // also runs when an ASSERT leaves the test early.
        ~ProfileReset() { Profile::purgeSharedProfile(); }
    } profileReset;
    SampleGameData data;
    ASSERT_FALSE(data.failed);
    Profile* profile = Profile::sharedProfile();
    profile->setLanguage(1);
    profile->setLoginType(0);
    profile->setPushRegistrationId(CCString::create(""));
    CCArray* servers = ServerInfoCache::sharedServerInfoCache()->getServers();
    auto* serverInfo = static_cast<ServerInfo*>(servers->objectAtIndex(0));

    auto* login = new ProtocolLogin(serverInfo, false, false);
    login->setUsername(CCString::create("carol"));
    login->setPassword(CCString::create("pw-c"));
    // The reference from new goes with the request into sending; this second one lets the test
    // inspect the result after delivery and is released at the end.
    login->retain();
    const LoopbackServer::Frame frame = send(login);
    // In order: language, a 2, an empty push id, login type, the facebook and re-login flags,
    // server id, user name and password.
    EXPECT_EQ(frame.payload, expectedRequest(40002, Wire()
                                                        .i32(1)
                                                        .i32(2)
                                                        .str("")
                                                        .i32(0)
                                                        .i32(0)
                                                        .i32(0)
                                                        .i32(serverInfo->getId())
                                                        .str("carol")
                                                        .str("pw-c")));
    // The reply repeats the serial number taken from the request's frame, which ties it to this
    // login.
    server.reply(frame.serial, LoopbackServer::Fields().raw(playerRecord(77, "1#carol", "pw-c").bytes()));
    // Nothing is installed until the reply has been dispatched, so the checks wait for its log
    // line.
    ASSERT_TRUE(pumpUntilLogged("reply 40002"));
    EXPECT_EQ(login->getResult(), 0);
    ASSERT_NE(Player::sharedPlayer(), nullptr);
    EXPECT_EQ(Player::sharedPlayer()->getPlayerId(), 77);
    EXPECT_STREQ(AccountCache::sharedAccountCache()->getCurrentAccount()->getUsername()->getCString(),
                 "carol");
    login->release();
    // The login made its player the shared one; clearing it keeps the player from reaching the
    // next test.
    Player::setSharedPlayer(nullptr);
}

}  // namespace
