/*
 * Decodes server pushes from hand-built fields and checks what each message exposes and what it
 * changes in the current player. Most tests go through withPush, which builds the message for a
 * code, runs the test's check on it and releases it. The pushes of one test act on the same
 * player, so later expectations build on earlier pushes. OrderPushTest starts from a player with
 * buildings, a research and three pending orders, and the last test sends its push through the
 * test server instead. Player, shutdown deadline, clock and log are shared state outside the
 * messages.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "framework/net/ServerShutdown.h"
#include "game.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/model/WireRecords.h"
#include "support/PlayerHero.h"

namespace {

constexpr int32_t kGold = 800000;
constexpr int32_t kChip = 100;

// A notice group of one item notice.
Wire itemNotice(int32_t id, int32_t count)
{
    // The count stands both before the id, as the change, and after it, as the new holding, which
    // fits a player who had none of the item.
    return Wire().i32(1).i32(1).i32(count).i32(id).i32(count);
}

// A contact summary: the short summary, alliance name, power.
Wire contact(const std::string& name)
{
    // Player 42 in the city at row 1, column 2, with hero 7 at level 3 and a power of 9.
    return Wire().i64(42).i32(-1).str(name).str("").i32(0).i32(1).i32(2).i32(7).i32(3).i32(0).str("").i64(9);
}

// Decodes the push and hands it to the check; the push is released after.
void withPush(int32_t code, const Wire& fields, const std::function<void(MIProtocol*)>& check,
              size_t cut = SIZE_MAX)
{
    // The cut is the number of payload bytes the push gets to read; the default of SIZE_MAX leaves
    // the payload whole.
    MIProtocol* push = decodePush(code, fields, cut);
    // This leaves withPush alone, not the calling test: the check is skipped for a missing push
    // and the test goes on with its next step.
    ASSERT_NE(push, nullptr) << code;
    check(push);
    push->release();
}

// Casts a push to its expected class. A wrong class is recorded as a failure and gives null,
// because a fatal assertion cannot be used in a function that returns a value; callers that use
// the result at once rely on the code being mapped to the right class.
template <class Push>
Push* as(MIProtocol* push)
{
    auto* typed = dynamic_cast<Push*>(push);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// Gives each test the sample data and a current player with a newly created hero, so levels, gold
// and counts start from their defaults unless a test sets them.
class NotifyMessagesTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // Checked here and not in a constructor, since a fatal failure in SetUp keeps the test
        // body from running on incomplete data.
        ASSERT_FALSE(data.failed);
        player = installPlayer();
        Hero* hero = Hero::create();
        player->setHero(hero);
        hero->release();
    }

    // The shutdown deadline is static and would otherwise carry over from one test into the next.
    void TearDown() override { ServerShutdown::setRemaining(0, 0); }

    SampleGameData data;
    Player* player = nullptr;
};

TEST_F(NotifyMessagesTest, ConcurrentLoginAndShutdownCarryWhatTheyShow)
{
    // This push reads no fields: the 4 bytes of the 99 are still in the buffer, and leftover bytes
    // do not make a push malformed.
    withPush(50003, Wire().i32(99), [](MIProtocol* push) {
        EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
        EXPECT_EQ(push->getReceiveBuffer()->getRemaining(), 4);
    });
    // Reading the push sets the deadline, whichever screen is up; a cut one leaves it.
    withPush(50004, Wire().i64(90000000000LL), [](MIProtocol* push) {
        EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
        EXPECT_EQ(as<ProtocolNotifyShutdown>(push)->getRemainingTime(), 90000000000LL);
    });
    // The remaining time is counted against the clock, so moving it on by 1000 ms takes 1000 off
    // the value. The amount itself is beyond int32, so a narrowed field would show.
    advanceMillis(1000);
    EXPECT_EQ(ServerShutdown::getRemaining(), 90000000000LL - 1000);
    withPush(
        50004, Wire().i64(5000),
        [](MIProtocol* push) {
            EXPECT_EQ(push->getResult(), MIProtocol::kMalformedResult);
            EXPECT_EQ(as<ProtocolNotifyShutdown>(push)->getRemainingTime(), 0);
        },
        7);
    // The cut push had 7 of the 8 bytes of its time. Its 5000 must not replace the earlier
    // deadline, and neither must the 0 it reports.
    EXPECT_EQ(ServerShutdown::getRemaining(), 90000000000LL - 1000);
}

TEST_F(NotifyMessagesTest, AChargeShowsTheGoldOfItsFirstNoticeOrElseTheItem)
{
    // Set in the past so that the charge visibly moves it to now.
    player->setCasinoChipTime(now() - 1000);
    // The leading 1 says that notices follow. After them come the item, purchase id 4 with its new
    // count 2, and the total charged, 1300. The gold shown is the notice's change of 300, while
    // the player's gold becomes its total of 330.
    withPush(50005, Wire().i32(1).add(wire::goldNotice(300, 330)).i32(kChip).i32(4).i32(2).i32(1300),
             [&](MIProtocol* push) {
                 auto* charge = as<ProtocolNotifyCharge>(push);
                 EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
                 EXPECT_EQ(charge->getGoldAmount(), 300);
                 ASSERT_NE(charge->getItem(), nullptr);
                 EXPECT_EQ(charge->getItem()->getId(), kChip);
                 EXPECT_EQ(player->getGold(), 330);
                 EXPECT_EQ(player->getPurchaseCount(4), 2);
                 EXPECT_EQ(player->getGoldCharged(), 1300);
                 EXPECT_EQ(player->getCasinoChipTime(), now());
             });
    // With a leading 0 there is no notice group at all, so the next number is already the item and
    // the gold shown is 0.
    withPush(50005, Wire().i32(0).i32(kChip).i32(5).i32(1).i32(1400), [&](MIProtocol* push) {
        auto* charge = as<ProtocolNotifyCharge>(push);
        EXPECT_EQ(charge->getGoldAmount(), 0);
        ASSERT_NE(charge->getItem(), nullptr);
        EXPECT_EQ(player->getGoldCharged(), 1400);
    });
    // An item id that is not in the table leaves the item null, but the push stays valid and the
    // purchase count and total after it are still applied.
    withPush(50005, Wire().i32(0).i32(424242).i32(6).i32(3).i32(1500), [&](MIProtocol* push) {
        EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
        EXPECT_EQ(as<ProtocolNotifyCharge>(push)->getItem(), nullptr);
        EXPECT_EQ(player->getPurchaseCount(6), 3);
        EXPECT_EQ(player->getGoldCharged(), 1500);
    });
}

TEST_F(NotifyMessagesTest, AChargeWithoutALeadingResourceNoticeShowsNoGoldAndIsLogged)
{
    // Two ways to lack the resource: the first notice is for an item, or the announced group is
    // empty.
    const Wire withoutResource[] = {itemNotice(kChip, 6), Wire().i32(0)};
    for (const Wire& notices : withoutResource) {
        // A new capture for each round, so the line logged in the first cannot satisfy the check
        // in the second.
        CapturedLog log;
        withPush(50005, Wire().i32(1).add(notices).i32(kChip).i32(4).i32(1).i32(900), [&](MIProtocol* push) {
            EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
            EXPECT_EQ(as<ProtocolNotifyCharge>(push)->getGoldAmount(), 0);
            EXPECT_EQ(player->getGoldCharged(), 900);
        });
        const std::string lines = log.take();
        EXPECT_NE(lines.find("push 50005: no resource change leads its notices"), std::string::npos) << lines;
    }
    // The 6 come from the item notice of the first round, which is applied although it gives no
    // gold to show; the empty group leaves them alone.
    EXPECT_EQ(player->getItemCount(kChip), 6);
}

TEST_F(NotifyMessagesTest, AChargeBeyondTheInt32RangeIsHeldAtItsEdge)
{
    // The change travels as 64 bits but is shown as int32. 5000000000 is held at INT32_MAX and its
    // negative at INT32_MIN, while INT32_MAX itself and 77 pass unchanged.
    const std::pair<int64_t, int32_t> cases[] = {
        {5000000000LL, INT32_MAX}, {INT32_MAX, INT32_MAX}, {-5000000000LL, INT32_MIN}, {77, 77}};
    for (const auto& [change, shown] : cases) {
        SCOPED_TRACE(change);
        withPush(
            50005, Wire().i32(1).add(wire::goldNotice(change, 1)).i32(0).i32(4).i32(1).i32(1),
            [&](MIProtocol* push) { EXPECT_EQ(as<ProtocolNotifyCharge>(push)->getGoldAmount(), shown); });
    }
}

TEST_F(NotifyMessagesTest, ARewardPushKeepsItsRewardsAndAppliesItsNotices)
{
    // No rewards still gives an empty array rather than null, and the notices behind the zero
    // count are applied.
    withPush(50006, Wire().i32(0).add(wire::goldNotice(5, 55)), [&](MIProtocol* push) {
        EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
        EXPECT_EQ(as<ProtocolNotifyReward>(push)->getRewards()->count(), 0u);
        EXPECT_EQ(player->getGold(), 55);
    });
    // A resource reward (type 1) has a 64-bit amount and an item reward (type 2) a 32-bit one.
    // Reading either with the wrong width would shift what follows, so the second reward's type is
    // checked.
    withPush(50006, Wire().i32(2).i32(1).i32(kGold).i64(5).i32(2).i32(kChip).i32(3).i32(0),
             [&](MIProtocol* push) {
                 CCArray* rewards = as<ProtocolNotifyReward>(push)->getRewards();
                 ASSERT_EQ(rewards->count(), 2u);
                 EXPECT_EQ(static_cast<Reward*>(rewards->objectAtIndex(1))->getType(), 2);
             });
}

TEST_F(NotifyMessagesTest, ChatLinesBecomeTheLatestOfTheirChannel)
{
    withPush(51000, Wire().i32(1).add(contact("ally")).str("hello"), [&](MIProtocol* push) {
        auto* chat = as<ProtocolNotifyChat>(push);
        EXPECT_TRUE(chat->isChannel1());
        // A comparison of pointers: the player keeps the very chat object that the push decoded.
        EXPECT_EQ(player->getLatestChatChannel1(), chat->getChat());
        EXPECT_STREQ(chat->getChat()->getText()->getCString(), "hello");
    });
    // The wire value 2 lands in channel 0. Channel 1 still has its "hello" although the push that
    // brought it has been released, so the player holds that line by itself.
    withPush(51000, Wire().i32(2).add(contact("other")).str("hi"), [&](MIProtocol* push) {
        auto* chat = as<ProtocolNotifyChat>(push);
        EXPECT_FALSE(chat->isChannel1());
        EXPECT_EQ(player->getLatestChatChannel0(), chat->getChat());
        EXPECT_STREQ(player->getLatestChatChannel1()->getText()->getCString(), "hello");
    });
}

TEST_F(NotifyMessagesTest, SimpleStatePushesUpdateThePlayer)
{
    withPush(51001, wire::goldNotice(1, 21), [&](MIProtocol* push) {
        EXPECT_EQ(as<ProtocolNotifyNoticeGroup>(push)->getNoticeGroup()->getNotices()->count(), 1u);
        EXPECT_EQ(player->getGold(), 21);
    });
    // One troop record: id 1, count 30, 2 wounded, and 0 for the third count.
    withPush(51006, Wire().i32(1).i32(1).i32(30).i32(2).i32(0), [&](MIProtocol*) {
        ASSERT_EQ(player->getTroops()->count(), 1u);
        EXPECT_EQ(static_cast<TroopData*>(player->getTroops()->objectAtIndex(0))->getCount(), 30);
    });
    // The attack carries a plain gold update after the march type, not a notice, and it reaches
    // the player all the same.
    withPush(51007, Wire().i32(1).str("raider").i32(4).add(wire::goldUpdate(22)), [&](MIProtocol* push) {
        auto* attack = as<ProtocolNotifyAttack>(push);
        EXPECT_TRUE(attack->isCancelled());
        EXPECT_STREQ(attack->getAttackerName()->getCString(), "raider");
        EXPECT_EQ(attack->getMarchType(), 4);
        EXPECT_EQ(player->getGold(), 22);
    });
    withPush(51010, Wire().str("king"), [](MIProtocol* push) {
        EXPECT_STREQ(as<ProtocolNotifyBroadcastNewKing>(push)->getKingName()->getCString(), "king");
    });
    withPush(51016, Wire().str("renamed"),
             [&](MIProtocol*) { EXPECT_STREQ(player->getName()->getCString(), "renamed"); });
    // The server sends the time left, not a date; the boost's end is worked out as now plus 60000.
    withPush(51017, Wire().i32(3).i32(1).i32(2).i64(60000), [&](MIProtocol*) {
        ASSERT_NE(player->getBoost(3), nullptr);
        EXPECT_EQ(player->getBoost(3)->getEndTime(), now() + 60000);
    });
    // The badge count is the second field; the 0 before it must not be taken for it.
    withPush(51019, Wire().i32(0).i32(6), [&](MIProtocol*) { EXPECT_EQ(player->getQuestBadgeCount(), 6); });
    withPush(51020, Wire().i32(8).i32(1), [&](MIProtocol*) {
        EXPECT_EQ(player->getEventValue(), 8);
        EXPECT_TRUE(player->getEventFlag());
    });
    withPush(51021, Wire().i32(3), [&](MIProtocol*) { EXPECT_EQ(player->getPrisonerCount(), 3); });
}

TEST_F(NotifyMessagesTest, ALairStatusPutsAWaitingMarchAtItsTarget)
{
    auto* march = new PendingOrderTroopMarch();
    march->setOrderId(7);
    player->getPendingOrders()->addObject(march);
    // The list of pending orders keeps the march alive, so the pointer can still be used in the
    // checks below.
    march->release();
    // Order id, badge count, waiting flag. With the flag at 0 the badge changes but the march
    // keeps its stage 0.
    withPush(51008, Wire().i32(7).i32(2).i32(0), [&](MIProtocol* push) {
        EXPECT_FALSE(as<ProtocolNotifyAttackLairStatus>(push)->isWaitingToAttack());
        EXPECT_EQ(player->getLairBadgeCount(), 2);
        EXPECT_EQ(march->getStage(), 0);
    });
    // The flag at 1 is what moves the march to stage 2.
    withPush(51008, Wire().i32(7).i32(3).i32(1), [&](MIProtocol* push) {
        EXPECT_TRUE(as<ProtocolNotifyAttackLairStatus>(push)->isWaitingToAttack());
        EXPECT_EQ(player->getLairBadgeCount(), 3);
        EXPECT_EQ(march->getStage(), 2);
    });
    CapturedLog log;
    // March 8 is not in the list. The push is logged and not treated as malformed, and its badge
    // count of 4 is applied anyway.
    withPush(51008, Wire().i32(8).i32(4).i32(1),
             [&](MIProtocol* push) { EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult); });
    EXPECT_NE(log.take().find("push 51008: no march 8"), std::string::npos);
    EXPECT_EQ(player->getLairBadgeCount(), 4);
}

TEST_F(NotifyMessagesTest, AWonderTitleIsGrantedOrTakenAndAnUnknownOneKeepsTheHeldTitle)
{
    // Taken from the shared table, so the checks below compare for the same title object and not
    // just an equal one.
    WonderTitle* marshal = WonderParam::sharedWonderParam()->getWonderTitle(1);
    ASSERT_NE(marshal, nullptr);
    withPush(51009, Wire().i32(1).i32(1), [&](MIProtocol* push) {
        EXPECT_TRUE(as<ProtocolNotifyWonderTitleChange>(push)->isGranted());
        EXPECT_EQ(player->getWonderTitle(), marshal);
    });
    CapturedLog log;
    // A grant of an id the table lacks gives the push a null title. Passing that null on to the
    // player would take away the title held, so the player must still have it afterwards.
    withPush(51009, Wire().i32(99).i32(1), [&](MIProtocol* push) {
        EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
        EXPECT_EQ(as<ProtocolNotifyWonderTitleChange>(push)->getWonderTitle(), nullptr);
    });
    EXPECT_NE(log.take().find("push 51009: no wonder title 99"), std::string::npos);
    EXPECT_EQ(player->getWonderTitle(), marshal);
    // The flag of 0 takes the title away, even though the id names a known one.
    withPush(51009, Wire().i32(1).i32(0), [&](MIProtocol*) { EXPECT_EQ(player->getWonderTitle(), nullptr); });
}

TEST_F(NotifyMessagesTest, HeroPushesNameSomeoneAndSetTheCapture)
{
    Hero* hero = player->getHero();
    struct Case
    {
        // One row is one push: its code, whether gold notices follow the name, whether the hero is
        // captured afterwards, and how to get the name from that push class.
        int32_t code;
        bool notices;
        bool capturedAfter;
        std::function<CCString*(MIProtocol*)> name;
    };
    // The order of the rows matters, since they act on one hero. A capture comes before each push
    // that ends it, so "not captured" is a real change. The escape push (51012) leaves the hero
    // captured, and the capture ends with the hero-back push (51011) after it.
    const Case cases[] = {
        {51013, false, true,
         [](MIProtocol* p) { return as<ProtocolNotifyHeroCaptured>(p)->getCaptorName(); }},
        {51012, true, true, [](MIProtocol* p) { return as<ProtocolNotifyHeroEscaped>(p)->getName(); }},
        {51011, false, false, [](MIProtocol* p) { return as<ProtocolNotifyHeroBack>(p)->getName(); }},
        {51013, false, true,
         [](MIProtocol* p) { return as<ProtocolNotifyHeroCaptured>(p)->getCaptorName(); }},
        {51014, false, false, [](MIProtocol* p) { return as<ProtocolNotifyHeroReleased>(p)->getName(); }},
        {51013, false, true,
         [](MIProtocol* p) { return as<ProtocolNotifyHeroCaptured>(p)->getCaptorName(); }},
        {51015, true, false, [](MIProtocol* p) { return as<ProtocolNotifyHeroExecuted>(p)->getName(); }},
    };
    // Raised before each notice, to 101 and then 102, so a notice that is not applied shows as the
    // old total.
    int32_t gold = 100;
    int64_t elapsed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        advanceMillis(1000);
        elapsed += 1000;
        Wire fields = Wire().str("someone");
        if (c.notices) fields.add(wire::goldNotice(1, ++gold));
        withPush(c.code, fields, [&](MIProtocol* push) {
            EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
            EXPECT_STREQ(c.name(push)->getCString(), "someone");
            EXPECT_EQ(hero->isCaptured(), c.capturedAfter);
            if (c.code == 51013) {
                // The capture time has to include the clock steps made so far: now + 1000 for the
                // first capture, now + 4000 for the second and now + 6000 for the third.
                EXPECT_EQ(hero->getCaptureTime(), now() + elapsed);
            }
            if (c.notices) {
                EXPECT_EQ(player->getGold(), gold);
            }
        });
    }
}

TEST_F(NotifyMessagesTest, HeroExperienceKeepsTheOldValuesAndTellsALevelUp)
{
    Hero* hero = player->getHero();
    hero->setLevel(4);
    hero->setSkillPoints(2);
    // Level 4 again is no level-up, though the points go from 2 to 3; the push keeps the 2 it
    // found before applying its own values.
    withPush(51018, Wire().i32(4).i64(900).i32(3), [&](MIProtocol* push) {
        auto* exp = as<ProtocolNotifyHeroExp>(push);
        EXPECT_FALSE(exp->isLevelUp());
        EXPECT_EQ(exp->getOldSkillPoints(), 2);
        EXPECT_EQ(hero->getExp(), 900);
        EXPECT_EQ(hero->getSkillPoints(), 3);
    });
    // Level 5 against the held 4 is a level-up, and the push still gives the 4 once the hero has
    // moved on.
    withPush(51018, Wire().i32(5).i64(10).i32(4), [&](MIProtocol* push) {
        auto* exp = as<ProtocolNotifyHeroExp>(push);
        EXPECT_TRUE(exp->isLevelUp());
        EXPECT_EQ(exp->getOldLevel(), 4);
        EXPECT_EQ(hero->getLevel(), 5);
    });
}

// The server's bytes may come before the login's reply: with no current player yet, the hero
// pushes change nothing and an order push brings only a stand-in up to date.
TEST_F(NotifyMessagesTest, PushesBeforeTheFirstLoginReachNoPlayer)
{
    // The fixture's player pointer may no longer be valid after this, so the rest of the test goes
    // through sharedPlayer().
    Player::setSharedPlayer(nullptr);
    const std::pair<int32_t, Wire> pushes[] = {
        {51013, Wire().str("someone")},       {51011, Wire().str("someone")},
        {51014, Wire().str("someone")},       {51015, Wire().str("someone").add(wire::goldNotice(1, 5))},
        {51018, Wire().i32(5).i64(10).i32(4)}, {51002, Wire().i32(0).i32(11).i32(1).i32(3)},
    };
    for (const auto& [code, fields] : pushes) {
        SCOPED_TRACE(code);
        // The check is empty because decoding is the step under test: it must get by without a
        // player and must not install one.
        withPush(code, fields, [](MIProtocol*) {});
        EXPECT_EQ(Player::sharedPlayer(), nullptr);
    }
}

// Pushes cut inside their last field: a failure, with nothing after the cut applied.
TEST_F(NotifyMessagesTest, APushCutShortIsAFailureThatAppliesNothingAfterTheCut)
{
    // Values that differ from what the pushes carry, and mostly from the defaults too, so both a
    // wrongly applied field and a field reset to zero would be seen.
    player->setGoldCharged(10);
    player->setPrisonerCount(1);
    player->setQuestBadgeCount(2);
    player->getHero()->setLevel(3);
    CapturedLog quiet;
    struct Case
    {
        int32_t code;
        Wire fields;
        // Called while the push is still alive, right after its result has been checked.
        std::function<void()> unchanged;
    };
    // Each row checks the value that the cut field would have set. In the 50006 row the reward
    // itself is complete and the cut falls in the gold notice behind it, so the player's gold
    // stays 0.
    const Case cases[] = {
        {50005, Wire().i32(0).i32(kChip).i32(4).i32(1).i32(99),
         [&] { EXPECT_EQ(player->getGoldCharged(), 10); }},
        {50006, Wire().i32(1).i32(1).i32(kGold).i64(5).add(wire::goldNotice(1, 7)),
         [&] { EXPECT_EQ(player->getGold(), 0); }},
        {51009, Wire().i32(1).i32(1), [&] { EXPECT_EQ(player->getWonderTitle(), nullptr); }},
        {51016, Wire().str("never"), [&] { EXPECT_EQ(player->getName(), nullptr); }},
        {51018, Wire().i32(9).i64(1).i32(1), [&] { EXPECT_EQ(player->getHero()->getLevel(), 3); }},
        {51021, Wire().i32(5), [&] { EXPECT_EQ(player->getPrisonerCount(), 1); }},
        {51019, Wire().i32(0).i32(6), [&] { EXPECT_EQ(player->getQuestBadgeCount(), 2); }},
        {51013, Wire().str("captor"), [&] { EXPECT_FALSE(player->getHero()->isCaptured()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        withPush(
            c.code, c.fields,
            [&](MIProtocol* push) {
                EXPECT_EQ(push->getResult(), MIProtocol::kMalformedResult);
                // Drops just the last byte, the smallest cut there is: the 4-byte prisoner push is
                // decoded from 3 bytes.
                c.unchanged();
            },
            c.fields.size() - 1);
    }
}

// Adds something for orders to act on: building 1 at level 2, building 4 at level 1, research 101
// at level 1, and the orders 11 (building 1 to level 3), 12 (research 101 to level 2) and 13,
// which concerns neither.
class OrderPushTest : public NotifyMessagesTest
{
protected:
    void SetUp() override
    {
        // Comes first because the reads below need the player that the base fixture installs.
        NotifyMessagesTest::SetUp();
        read([&](MISocketBuffer* b) { return player->readBuildings(b); },
             Wire().i32(2).i32(1).i32(2).i32(4).i32(1));
        read([&](MISocketBuffer* b) { return player->readResearches(b); }, Wire().i32(1).i32(101).i32(1));
        read([&](MISocketBuffer* b) { return player->readPendingOrders(b); },
             Wire()
                 .i32(3)
                 .add(wire::buildingOrder(11, 1000, 1, 3))
                 .add(Wire().i32(1).i32(12).i64(1000).i64(2000).i32(0).i32(101).i32(2))
                 .add(Wire().i32(2).i32(13).i64(1000).i64(2000).i32(0).i32(1).i32(10)));
        ASSERT_EQ(player->getPendingOrders()->count(), 3u);
    }

    // Runs one of the player's readers over hand-built bytes and expects it to report success. The
    // buffer belongs to this helper and is released when the reader is done.
    template <class Reader>
    void read(Reader reader, const Wire& wire)
    {
        MISocketBuffer* buffer = wire.buffer();
        EXPECT_TRUE(reader(buffer));
        buffer->release();
    }

    // Ids in list order, so a comparison also shows that known orders keep their place and new
    // ones go to the end.
    std::vector<int32_t> orderIds() const
    {
        std::vector<int32_t> ids;
        CCArray* orders = player->getPendingOrders();
        for (unsigned int i = 0; i < orders->count(); ++i)
            ids.push_back(static_cast<PendingOrder*>(orders->objectAtIndex(i))->getOrderId());
        return ids;
    }
};

TEST_F(OrderPushTest, ACompletedOrderLeavesTheListAndRaisesOnlyItsBuildingOrResearch)
{
    // Order kind, order id, building, level reached. The push still gives out the completed order
    // after it has left the player's list.
    withPush(51002, Wire().i32(0).i32(11).i32(1).i32(3), [&](MIProtocol* push) {
        EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
        EXPECT_EQ(as<ProtocolNotifyOrderComplete>(push)->getOrder()->getOrderId(), 11);
    });
    EXPECT_EQ(player->getBuildingLevel(1), 3);
    // Kind 1 makes the same fields name a research, so 101 goes to level 2.
    withPush(51002, Wire().i32(1).i32(12).i32(101).i32(2), [](MIProtocol*) {});
    EXPECT_EQ(player->getResearchLevel(101), 2);
    // Kind 2 has a longer tail and raises neither a building nor a research; the list is empty
    // after it.
    withPush(51002, Wire().i32(2).i32(13).i32(1).i32(10).i32(0).i32(0).i32(10), [](MIProtocol*) {});
    EXPECT_EQ(orderIds(), std::vector<int32_t>{});
    EXPECT_EQ(player->getBuildingLevel(4), 1);
    // An order the client never knew still tells the level its building reached.
    withPush(51002, Wire().i32(0).i32(99).i32(4).i32(2), [](MIProtocol*) {});
    EXPECT_EQ(player->getBuildingLevel(4), 2);
    // Building 1 and research 101 keep their levels when the unknown order 99 raises building 4.
    EXPECT_EQ(player->getBuildingLevel(1), 3);
    EXPECT_EQ(player->getResearchLevel(101), 2);
}

TEST_F(OrderPushTest, ACompletedOrderForABuildingOrResearchThePlayerLacksIsConsumedAndLogged)
{
    CapturedLog log;
    // The academy (7) is not built; research 999 is not in the table.
    withPush(51002, Wire().i32(0).i32(11).i32(7).i32(1).add(Wire().i32(77)), [&](MIProtocol* push) {
        EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult);
        EXPECT_EQ(push->getReceiveBuffer()->getRemaining(), 4);
    });
    withPush(51002, Wire().i32(1).i32(12).i32(999).i32(5),
             [&](MIProtocol* push) { EXPECT_NE(push->getResult(), MIProtocol::kMalformedResult); });
    const std::string lines = log.take();
    EXPECT_NE(lines.find("push 51002: order 11 names no building of the player"), std::string::npos) << lines;
    EXPECT_NE(lines.find("push 51002: order 12 names no research of the player"), std::string::npos) << lines;
    // Orders 11 and 12 are gone although what they name was not found, so a finished order does
    // not stay on the list; 13 is untouched.
    EXPECT_EQ(orderIds(), std::vector<int32_t>{13});
    EXPECT_EQ(player->getBuildingLevel(1), 2);
    EXPECT_EQ(player->getResearchLevel(101), 1);
}

TEST_F(OrderPushTest, AKnownOrderIsUpdatedInPlaceAndAnUnknownOneIsAdded)
{
    // Held across the pushes to show that an update changes this same object, so pointers to a
    // pending order stay good.
    PendingOrder* known = player->getPendingOrder(11);
    withPush(51005, wire::buildingOrder(11, 500, 1, 3), [&](MIProtocol* push) {
        auto* change = as<ProtocolNotifyOrderChange>(push);
        EXPECT_EQ(change->getOrder(), known);
        EXPECT_FALSE(change->isNewOrder());
        EXPECT_EQ(known->getEndTime(), now() + 500);
    });
    // Order 20 is not known, so it is added, and the push gives out the object that is now in the
    // list.
    withPush(51005, wire::buildingOrder(20, 700, 4, 2), [&](MIProtocol* push) {
        auto* change = as<ProtocolNotifyOrderChange>(push);
        EXPECT_TRUE(change->isNewOrder());
        EXPECT_EQ(change->getOrder(), player->getPendingOrder(20));
    });
    // The help push carries the order and then the helper's summary. The end time moves again,
    // from now + 500 to now + 300.
    withPush(51004, wire::buildingOrder(11, 300, 1, 3).add(wire::summary("ally")), [&](MIProtocol* push) {
        auto* help = as<ProtocolNotifyOrderHelp>(push);
        EXPECT_EQ(help->getOrder(), known);
        EXPECT_EQ(known->getEndTime(), now() + 300);
        EXPECT_STREQ(help->getHelpingPlayer()->getName()->getCString(), "ally");
    });
    // Help for an unknown order adds it just as an order change does.
    withPush(51004, wire::buildingOrder(21, 300, 4, 2).add(wire::summary("ally")), [&](MIProtocol* push) {
        EXPECT_EQ(as<ProtocolNotifyOrderHelp>(push)->getOrder(), player->getPendingOrder(21));
    });
    EXPECT_EQ(orderIds(), (std::vector<int32_t>{11, 12, 13, 20, 21}));

    // Cut short: the order is neither added nor changed.
    withPush(
        51005, wire::buildingOrder(22, 900, 4, 2),
        [&](MIProtocol* push) { EXPECT_EQ(push->getResult(), MIProtocol::kMalformedResult); }, 30);
    // Order 11 is in the list, so this covers the update in place: a push that fails must not have
    // written its 900 into the known order first.
    withPush(
        51004, wire::buildingOrder(11, 900, 1, 3).add(wire::summary("ally")),
        [&](MIProtocol* push) { EXPECT_EQ(push->getResult(), MIProtocol::kMalformedResult); }, 50);
    EXPECT_EQ(orderIds(), (std::vector<int32_t>{11, 12, 13, 20, 21}));
    // Still the end time set by the complete help push.
    EXPECT_EQ(known->getEndTime(), now() + 300);
}

TEST_F(OrderPushTest, AHelpRequestIsKeptInThePushAndLeavesThePlayersOrders)
{
    withPush(51003, Wire().i32(0).i32(30).add(wire::summary("asker")).i32(1).i32(5).i32(1).i32(4),
             [&](MIProtocol* push) {
                 // The asker's order exists only in the push; the help limit is the 5 among the
                 // numbers after the summary.
                 PendingOrder* request = as<ProtocolNotifyOrderForHelp>(push)->getOrder();
                 ASSERT_NE(request, nullptr);
                 EXPECT_EQ(request->getOrderId(), 30);
                 EXPECT_EQ(request->getHelpLimit(), 5);
                 EXPECT_STREQ(request->getRequester()->getName()->getCString(), "asker");
             });
    // Id 30 is absent: an order that someone else wants help with must not count among the
    // player's own.
    EXPECT_EQ(orderIds(), (std::vector<int32_t>{11, 12, 13}));
}

TEST_F(ProtocolRoundTripTest, ARewardPushReachesTheMainLayerWithItsNoticesApplied)
{
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // The shared slot keeps the player alive, so the pointer is still good for the check at the
    // end.
    player->release();
    server.push(0, ProtocolNotifyReward::kCode,
                Wire().i32(1).i32(1).i32(kGold).i64(5).add(wire::goldNotice(5, 66)).bytes());
    // The push travels through the connection and is handled while the loop is pumped, so the gold
    // can be checked only once its log line has appeared.
    ASSERT_TRUE(pumpUntilLogged("push 50006"));
    EXPECT_EQ(player->getGold(), 66);
}

}  // namespace
