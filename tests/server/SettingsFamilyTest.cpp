/*
 * Plays the client's account requests (daily check-in, gift code, e-mail binding, push switches,
 * purchase restoring) against a running server and checks both the error codes and the player the
 * client ends up with. The fixture's helpers pair a client message with the bytes it must produce
 * and hand back one number, 0 for success. Steps within a test build on one another, so their
 * order matters. Adding to serverNow moves the server's day, and a later start() with a
 * channelLogin of the same name shows what the server has kept; a test that reads the player after
 * that takes the pointer anew from the login.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "SocketServerTest.h"
#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/gear/GearCraftData.h"
#include "model/push/NoticeGroup.h"
#include "model/push/NoticeResource.h"
#include "protocol/account/ProtocolBindEmail.h"
#include "protocol/account/ProtocolClaimDailyReward.h"
#include "protocol/account/ProtocolConfigNotifySettings.h"
#include "protocol/account/ProtocolGiftCode.h"
#include "protocol/account/ProtocolQueryNotifySettings.h"
#include "protocol/account/ProtocolUnbindEmail.h"
#include "protocol/items/ProtocolRestorePurchase.h"
#include "support/CurrentAccount.h"

namespace {

// One server day in milliseconds, 86,400,000, the unit serverNow is moved by.
constexpr int64_t kDay = 24LL * 60 * 60 * 1000;

// The helpers below all go through send(), which gives up the request it is passed; a test that
// wants to read the reply's other fields has to retain the request first.
class SettingsFamilyTest : public SocketServerTest
{
protected:
    // The saved account the login leaves current, which a binding renames.
    SettingsFamilyTest() { giveAccount(false); }
    ~SettingsFamilyTest() override { dropAccount(); }

    // The request's bytes as laid out by the independent writer, the reply decoded by the client's
    // message; the error code, 0 on success.
    int32_t send(MIProtocol* request, const Wire& bytes, ServerSocketClient* via = nullptr)
    {
        // An EXPECT and not an ASSERT, as gtest's ASSERT macros cannot be used in a function that
        // returns a value; after a failed exchange the code below still runs.
        EXPECT_TRUE(exchange(request, bytes, via));
        // The error code is read only when the result is not 0, and before the release, which may
        // end the request.
        const int32_t error = request->getResult() == 0 ? 0 : request->getErrorCode();
        request->release();
        return error;
    }
    int32_t claimDaily() { return send(new ProtocolClaimDailyReward(nullptr), Wire().i32(40004)); }
    int32_t giftCode(const std::string& code)
    {
        return send(new ProtocolGiftCode(CCString::create(code)), Wire().i32(40253).str(code));
    }
    // The switches the server holds for the player, asked afresh by each call.
    std::string pushSwitches()
    {
        auto* query = new ProtocolQueryNotifySettings();
        // Without this reference the release inside send() would leave the settings below
        // unreadable.
        query->retain();
        EXPECT_EQ(send(query, Wire().i32(40254)), 0);
        // A reply without settings gives "?", which matches no expected value, so the comparison
        // in the test fails where a null would have crashed. The text is copied before the query
        // is released.
        std::string switches = query->getSettings() != nullptr ? query->getSettings()->getCString() : "?";
        query->release();
        return switches;
    }
};

// The daily count is 1 while the day's check-in is still open and 0 once it is claimed; the total
// is the number of the day being played. It stays 1 after the first claim and becomes 2 only when
// the next day opens.
TEST_F(SettingsFamilyTest, OneCheckInPerServerDayCountedAcrossRestarts)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("d"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getDailyCheckCount(), 1);
    EXPECT_EQ(player->getTotalCheckCount(), 1);

    EXPECT_EQ(claimDaily(), 0);
    EXPECT_EQ(player->getDailyCheckCount(), 0);
    EXPECT_EQ(claimDaily(), 20019);

    start();
    player = logIn(channelLogin("d"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getDailyCheckCount(), 0);
    EXPECT_EQ(player->getTotalCheckCount(), 1);

    // The next day of the server's clock opens day 2.
    serverNow += kDay;
    // No restart here: a new login alone is enough to see the changed day.
    player = logIn(channelLogin("d"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getDailyCheckCount(), 1);
    EXPECT_EQ(player->getTotalCheckCount(), 2);
    EXPECT_EQ(claimDaily(), 0);
}

// Each day's check-in pays that day's entry of the sample list, told by notices the client
// applies; after the seventh day the list starts over.
TEST_F(SettingsFamilyTest, EachCheckInPaysItsDaysRewardAndTheListStartsOverAfterTheLast)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("w"));
    ASSERT_NE(player, nullptr);
    // Captures the pointer by reference, so after the second login below it reads the new Player.
    // A craft the player has never held counts as 0.
    auto craftCount = [&player](int32_t craft) {
        GearCraftData* held = player->getGearCraft(craft);
        return held != nullptr ? held->getCount() : 0;
    };
    // What one claim is to bring. An item, craft or food of 0 means that kind is not checked that
    // day, while gold is compared on all days, so an item day also proves that no gold came with
    // it.
    struct Day
    {
        int32_t gold;  // gold gained
        int32_t item;  // an item gained, one of
        int32_t items;
        int32_t craft;  // a gear craft gained, one of
        int32_t crafts;
        int32_t food;  // food told by the notice
    };
    // Eight rows for a list of seven: the last repeats the first day's 50 gold and so proves the
    // start of a new round.
    const Day days[] = {
        {50, 0, 0, 0, 0, 0}, {0, 1100, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 10000}, {0, 1300, 1, 0, 0, 0},
        {0, 0, 0, 1, 5, 0},  {0, 2000, 1, 0, 0, 0}, {200, 0, 0, 0, 0, 0},   {50, 0, 0, 0, 0, 0},
    };
    // All eight claims run in one session; only the clock moves between them.
    for (size_t day = 0; day < std::size(days); ++day) {
        SCOPED_TRACE(day + 1);
        const Day& expected = days[day];
        const int32_t gold = player->getGold();
        const int32_t items = expected.item != 0 ? player->getItemCount(expected.item) : 0;
        const int32_t crafts = expected.craft != 0 ? craftCount(expected.craft) : 0;
        auto* claim = new ProtocolClaimDailyReward(nullptr);
        // Keeps the claim past send(), since its notice group is read below.
        claim->retain();
        EXPECT_EQ(send(claim, Wire().i32(40004)), 0);
        ASSERT_NE(claim->getNoticeGroup(), nullptr);
        EXPECT_EQ(claim->getNoticeGroup()->getNotices()->count(), 1u);
        EXPECT_EQ(player->getGold(), gold + expected.gold);
        if (expected.item != 0) {
            EXPECT_EQ(player->getItemCount(expected.item), items + expected.items);
        }
        if (expected.craft != 0) {
            EXPECT_EQ(craftCount(expected.craft), crafts + expected.crafts);
        }
        // Food is judged by the notice itself, not by the player's stock. The cast gives null for
        // another kind of notice, which stops the test.
        if (expected.food != 0) {
            auto* food = dynamic_cast<NoticeResource*>(claim->getNoticeGroup()->getNotice(0));
            ASSERT_NE(food, nullptr);
            EXPECT_EQ(food->getPropertyId(), 800001);
            EXPECT_EQ(food->getDelta(), expected.food);
        }
        claim->release();
        // Moved after the claim, so the eighth turn leaves the clock on day nine, which is day 9 -
        // 7 = 2 of the round.
        serverNow += kDay;
    }

    // What was paid is kept; the ninth day is the second of the next round.
    const int32_t gold = player->getGold();
    start();
    player = logIn(channelLogin("w"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getGold(), gold);
    EXPECT_EQ(player->getDailyCheckCount(), 1);
    EXPECT_EQ(player->getTotalCheckCount(), 2);
    // The 20 held before the claims and the 5 of the fifth day, which has come round only once in
    // eight claims.
    EXPECT_EQ(craftCount(1), 20 + 5);
}

TEST_F(SettingsFamilyTest, BindingRenamesTheAccountAndUnbindingNeedsItsPassword)
{
    ASSERT_FALSE(data.failed);
    start();
    // A second player on a connection of its own binds an address first, so that one of the cases
    // below finds it taken.
    ServerSocketClient other(port());
    ASSERT_NE(logIn(channelRegister("other"), &other), nullptr);
    ASSERT_EQ(send(new ProtocolBindEmail(CCString::create("taken@example.com"), CCString::create("secret1")),
                   Wire().i32(40251).str("taken@example.com").str("secret1"), &other),
              0);
    Player* player = logIn(channelRegister("b"));
    ASSERT_NE(player, nullptr);
    // Copied now, because a binding changes the name and the unbind at the end must bring this one
    // back.
    const std::string guest = player->getUsername()->getCString();

    struct Case
    {
        const char* name;
        std::string email;
        std::string password;
        int32_t error;
    };
    // The refused addresses come first, while the account is still unbound, and the accepted one
    // last. In the control character's case the \x01 escape ends at the @, which is no hex digit,
    // so exactly one such byte is sent.
    const std::vector<Case> binds = {
        {"not an address", "someone", "secret1", 20011},
        {"ending in a full stop", "a@b.", "secret1", 20011},
        {"with a control character", "a\x01@b.com", "secret1", 20011},
        {"another player's address", "taken@example.com", "secret1", 20008},
        {"a free address", "ada@example.com", "secret1", 0},
    };
    for (const Case& c : binds) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send(new ProtocolBindEmail(CCString::create(c.email), CCString::create(c.password)),
                       Wire().i32(40251).str(c.email).str(c.password)),
                  c.error);
    }

    // The new name logs in with the new password; the binding is counted.
    start();
    player = logIn(channelLogin("b"));
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->getUsername()->getCString(), "ada@example.com");
    EXPECT_EQ(player->getEmailBindCount(), 1);

    // A wrong password must leave the binding in place, or the right one after it would find
    // nothing to unbind.
    EXPECT_EQ(send(new ProtocolUnbindEmail(CCString::create("wrong12")), Wire().i32(40252).str("wrong12")), 20010);
    auto* unbind = new ProtocolUnbindEmail(CCString::create("secret1"));
    unbind->retain();
    EXPECT_EQ(send(unbind, Wire().i32(40252).str("secret1")), 0);
    ASSERT_NE(unbind->getNewUsername(), nullptr);
    EXPECT_EQ(std::string(unbind->getNewUsername()->getCString()), guest);
    unbind->release();
    // Nothing left to unbind.
    EXPECT_EQ(send(new ProtocolUnbindEmail(CCString::create("secret1")), Wire().i32(40252).str("secret1")), 20008);
}

// An account's first e-mail binding pays the bundle's binding rewards in its reply, and the
// client gets them; an unbind and a binding after it pay nothing more.
TEST_F(SettingsFamilyTest, OnlyTheFirstBindingPaysTheBindingRewards)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("binder"));
    ASSERT_NE(player, nullptr);
    const auto crafts = [&player] {
        GearCraftData* held = player->getGearCraft(2);
        return held != nullptr ? held->getCount() : 0;
    };
    // Run in order on one account; the second binding uses another address, so it is the account
    // and not the address that has been paid already.
    const struct
    {
        const char* name;
        const char* email;  // bound; null for the unbind
        size_t rewards;
        int32_t gold;    // gained
        int32_t crafts;  // of gear craft 2, gained
    } steps[] = {
        {"the first binding", "first@example.com", 2, 100, 5},
        {"the unbind", nullptr, 0, 0, 0},
        {"a second binding", "second@example.com", 0, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int32_t gold = player->getGold();
        const int32_t craftsBefore = crafts();
        const bool binding = step.email != nullptr;
        // The cast gives both branches one type: pointers to two different message classes have no
        // common type of their own, but the second converts to the base.
        MIProtocol* request = binding ? static_cast<MIProtocol*>(new ProtocolBindEmail(CCString::create(step.email),
                                                                                       CCString::create("secret1")))
                                      : new ProtocolUnbindEmail(CCString::create("secret1"));
        const Wire bytes = binding ? Wire().i32(40251).str(step.email).str("secret1") : Wire().i32(40252).str("secret1");
        request->retain();
        EXPECT_EQ(send(request, bytes), 0);
        if (binding) {
            // The downcast holds only for a binding, hence the branch. A missing reward list
            // counts as an empty one.
            CCArray* rewards = static_cast<ProtocolBindEmail*>(request)->getRewards();
            EXPECT_EQ(rewards != nullptr ? rewards->count() : 0u, step.rewards);
        }
        request->release();
        EXPECT_EQ(player->getGold(), gold + step.gold);
        EXPECT_EQ(crafts(), craftsBefore + step.crafts);
    }
    // What was paid is kept.
    const ServerPlayer& kept = service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
    EXPECT_EQ(kept.gold, player->getGold());
}

TEST_F(SettingsFamilyTest, GiftCodesAndPushSwitchesAreKeptPerPlayer)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("g"));
    ASSERT_NE(player, nullptr);
    struct Case
    {
        const char* name;
        std::string code;
        int32_t error;
    };
    // The explicit length of 10 keeps the closing zero byte, which a plain literal would lose. The
    // valid code comes after the refused ones and is then repeated, so the gold checked below
    // covers a single payment.
    const std::vector<Case> codes = {
        {"unknown", "NOPE", 20009},
        {"in another case", "brennmar", 20009},
        {"a thousand characters", std::string(1000, 'B'), 20009},
        {"with control characters", std::string("BRENN\nMAR\0", 10), 20009},
        {"the sample code", "BRENNMAR", 0},
        {"the sample code again", "BRENNMAR", 20019},
    };
    for (const Case& c : codes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(giftCode(c.code), c.error);
    }
    EXPECT_EQ(player->getGold(), 200);

    // A player who has set nothing has all six switches on.
    EXPECT_EQ(pushSwitches(), "111111");
    // A text shorter than six is accepted, one with a foreign character or a thousand digits is
    // refused with 20004. The last accepted text, 0110, is the one that must be read back after
    // the restart, unpadded.
    const struct
    {
        std::string switches;
        int32_t error;
    } configs[] = {{"010", 0}, {"01x", 20004}, {std::string(1000, '1'), 20004}, {"", 0}, {"0110", 0}};
    for (const auto& c : configs) {
        EXPECT_EQ(send(new ProtocolConfigNotifySettings(CCString::create(c.switches)), Wire().i32(40255).str(c.switches)),
                  c.error)
            << c.switches.size();
    }
    // With nothing to restore the request still succeeds, with an empty reward list and no
    // notices.
    auto* restore = new ProtocolRestorePurchase();
    restore->retain();
    EXPECT_EQ(send(restore, Wire().i32(40258)), 0);
    EXPECT_EQ(restore->getRewards()->count(), 0u);
    EXPECT_EQ(restore->getNoticeGroup(), nullptr);
    restore->release();

    start();
    ASSERT_NE(logIn(channelLogin("g")), nullptr);
    EXPECT_EQ(pushSwitches(), "0110");
    // The used code is remembered with the player, so a restart does not open it again.
    EXPECT_EQ(giftCode("BRENNMAR"), 20019);
}

}  // namespace
