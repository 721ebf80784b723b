#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "ShopServerTest.h"
#include "model/casino/Blackjack.h"
#include "model/casino/Poker.h"
#include "model/rewards/Reward.h"
#include "protocol/account/ProtocolClaimOnlineReward.h"
#include "protocol/account/ProtocolClaimSpecialOnlineReward.h"
#include "protocol/casino/ProtocolBlackjackCheat.h"
#include "protocol/casino/ProtocolBlackjackHit.h"
#include "protocol/casino/ProtocolBlackjackResume.h"
#include "protocol/casino/ProtocolBlackjackStand.h"
#include "protocol/casino/ProtocolBlackjackStart.h"

namespace {

constexpr int32_t kChips = 100;
constexpr int32_t kCheatCards = 200;
constexpr int64_t kDayMillis = 24LL * 3600 * 1000;

class CasinoFamilyTest : public ShopServerTest
{
protected:
    void TearDown() override { Blackjack::setSharedBlackjack(nullptr); }

    int32_t startTable(int32_t table, bool* newGame = nullptr)
    {
        auto* request = new ProtocolBlackjackStart();
        request->setTableIndex(table);
        const int32_t code = answer(request, Wire().i32(40051).i32(table));
        if (newGame != nullptr) *newGame = request->isNewGame();
        request->release();
        return code;
    }
    int32_t hit(int64_t game, int32_t index)
    {
        auto* request = new ProtocolBlackjackHit();
        request->setCardIndex(index);
        const int32_t code = answer(request, Wire().i32(40052).i64(game).i32(index));
        request->release();
        return code;
    }
    int32_t simple(MIProtocol* request, const Wire& bytes)
    {
        const int32_t code = answer(request, bytes);
        request->release();
        return code;
    }
    static Blackjack* game() { return Blackjack::sharedBlackjack(); }
    static int32_t hand() { return Poker::getHandValue(game()->getPlayerCards(), game()->getPlayerCards()->count() - 1); }
    static int32_t dealer()
    {
        return Poker::getHandValue(game()->getDealerCards(), game()->getDealerCards()->count() - 1);
    }
};

TEST_F(CasinoFamilyTest, ARoundIsStakedDealtPlayedAndPaidOnTheServersCards)
{
    ASSERT_FALSE(data.failed);
    Player* player = begin("casino");
    ASSERT_NE(player, nullptr);

    // Without chips no round; no table past the bundle's.
    EXPECT_EQ(startTable(0), 20013);
    player = changeStored([](ServerPlayer& p) { p.items.add(100, 5); });
    ASSERT_NE(player, nullptr);
    struct Refusal
    {
        int32_t table;
        int32_t error;
    };
    for (const Refusal& r : std::vector<Refusal>{{3, 20004}, {-1, 20004}}) {
        SCOPED_TRACE(r.table);
        EXPECT_EQ(startTable(r.table), r.error);
        EXPECT_EQ(player->getItemCount(kChips), 5);
    }

    bool dealt = false;
    ASSERT_EQ(startTable(0, &dealt), 0);
    EXPECT_TRUE(dealt);
    EXPECT_EQ(player->getItemCount(kChips), 4);  // the first table's stake of one
    ASSERT_NE(game(), nullptr);
    const int64_t id = game()->getBet();
    ASSERT_EQ(game()->getDealerCards()->count(), 2u);
    EXPECT_EQ(static_cast<Poker*>(game()->getDealerCards()->objectAtIndex(1))->getSuit(), -1);
    ASSERT_EQ(game()->getPlayerCards()->count(), 2u);
    ASSERT_NE(game()->getReward(), nullptr);
    EXPECT_EQ(game()->getReward()->getAmount(), 2);

    // Sitting down again continues the round without a new stake, and so does a restart.
    player = changeStored([](ServerPlayer&) {});
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(startTable(0, &dealt), 0);
    EXPECT_FALSE(dealt);
    EXPECT_EQ(game()->getBet(), id);
    EXPECT_EQ(player->getItemCount(kChips), 4);
    const int32_t firstTwo = hand();

    // A hit deals one card; its repeat gets the same card and the hand does not grow.
    if (firstTwo < 21) {
        ASSERT_EQ(hit(id, 2), 0);
        ASSERT_EQ(game()->getPlayerCards()->count(), 3u);
        auto* third = static_cast<Poker*>(game()->getPlayerCards()->objectAtIndex(2));
        const int32_t number = third->getNumber();
        ASSERT_EQ(hit(id, 2), 0);
        EXPECT_EQ(game()->getPlayerCards()->count(), 3u);
        EXPECT_EQ(static_cast<Poker*>(game()->getPlayerCards()->objectAtIndex(2))->getNumber(), number);
    }
    EXPECT_EQ(hit(id, 9), 20004);
    // A hit on another round is answered with the one in play.
    EXPECT_EQ(hit(id + 7, 2), 20019);
    EXPECT_EQ(game()->getBet(), id);

    // The dealer plays to 17; the result follows the two hands, a win paid in chips.
    const int32_t own = hand();
    const int64_t before = player->getItemCount(kChips);
    ASSERT_EQ(simple(new ProtocolBlackjackStand(), Wire().i32(40053).i64(id)), 0);
    const int32_t house = dealer();
    if (own <= 21) {
        EXPECT_GE(house, 17);
    }
    const int32_t expected = own > 21 ? 3 : house > 21 || own > house ? 1 : own == house ? 2 : 3;
    EXPECT_EQ(game()->getStatus(), expected);
    // Every card comes off one deck.
    std::set<std::pair<int32_t, int32_t>> seen;
    for (CCArray* cards : {game()->getDealerCards(), game()->getPlayerCards()}) {
        for (unsigned i = 0; i < cards->count(); ++i) {
            auto* card = static_cast<Poker*>(cards->objectAtIndex(i));
            EXPECT_TRUE(seen.insert({card->getSuit(), card->getNumber()}).second) << card->getSuit() << " " << card->getNumber();
        }
    }
    EXPECT_EQ(player->getItemCount(kChips), before + (expected == 1 ? 2 : 0));

    // The round is over: no more cards; the next is dealt at the same table for a new stake.
    auto* late = new ProtocolBlackjackStand();
    EXPECT_EQ(answer(late, Wire().i32(40053).i64(id)), 20019);
    EXPECT_FALSE(late->hasGame());
    late->release();
    auto* resume = new ProtocolBlackjackResume();
    ASSERT_EQ(answer(resume, Wire().i32(40054)), 0);
    EXPECT_TRUE(resume->hasGame());
    resume->release();
    EXPECT_NE(game()->getBet(), id);
    EXPECT_EQ(game()->getStatus(), 0);
    EXPECT_EQ(game()->getCheatCount(), expected == 1 ? 1 : 0);  // the streak
    EXPECT_EQ(player->getItemCount(kChips), before + (expected == 1 ? 2 : 0) - 1);
}

// Nothing here raises a VIP level, so every table is open: each stakes and pays by its own
// multiplier.
TEST_F(CasinoFamilyTest, EveryTableOpensAndStakesItsOwnMultiplier)
{
    ASSERT_FALSE(data.failed);
    Player* player = begin("tables");
    ASSERT_NE(player, nullptr);
    const struct
    {
        int32_t table;
        int64_t stake;
    } tables[] = {{0, 1}, {1, 2}, {2, 3}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        player = changeStored([](ServerPlayer& p) {
            p.shop.round.reset();
            p.items.take(kChips, p.items.count(kChips));
            p.items.add(kChips, 10);
        });
        ASSERT_NE(player, nullptr);
        bool dealt = false;
        ASSERT_EQ(startTable(t.table, &dealt), 0);
        EXPECT_TRUE(dealt);
        EXPECT_EQ(player->getItemCount(kChips), 10 - t.stake);
        ASSERT_NE(game(), nullptr);
        ASSERT_NE(game()->getReward(), nullptr);
        EXPECT_EQ(game()->getReward()->getAmount(), 2 * t.stake);
    }
}

TEST_F(CasinoFamilyTest, ACheatSwapsTheLastCardForCheatingCardsAndLeavesNoBust)
{
    ASSERT_FALSE(data.failed);
    ASSERT_NE(begin("cheat"), nullptr);
    Player* player = changeStored([](ServerPlayer& p) {
        p.items.add(100, 50);
        p.items.add(200, 9);
    });
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(startTable(0), 0);
    const int64_t id = game()->getBet();
    const Wire lastCard = Wire().i32(40055).i64(id).i32(1);

    // The first cheat of a round costs the price list's first entry: ten cards.
    EXPECT_EQ(simple(new ProtocolBlackjackCheat(), lastCard), 20013);
    EXPECT_EQ(player->getItemCount(kCheatCards), 9);
    player = changeStored([](ServerPlayer& p) { p.items.add(200, 11); });
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(startTable(0), 0);
    EXPECT_EQ(simple(new ProtocolBlackjackCheat(), Wire().i32(40055).i64(id).i32(0)), 20004);
    ASSERT_EQ(simple(new ProtocolBlackjackCheat(), lastCard), 0);
    EXPECT_EQ(player->getItemCount(kCheatCards), 10);
    ASSERT_EQ(game()->getPlayerCards()->count(), 2u);
    EXPECT_LE(hand(), 21);
    EXPECT_GE(hand(), 12);  // the best of the deck beside the first card
}

TEST_F(CasinoFamilyTest, AHitOnAHandOverTwentyOneIsABustAndDealsNothing)
{
    ASSERT_FALSE(data.failed);
    ASSERT_NE(begin("bust"), nullptr);
    using Card = ServerShopPlayer::Card;
    struct Case
    {
        const char* name;
        std::vector<Card> hand;
        int32_t error;
    };
    // An ace counts one where eleven would bust the hand.
    const std::vector<Case> cases = {
        {"king, queen and five", {{0, 13}, {1, 12}, {2, 5}}, 20011},
        {"two kings and a two", {{0, 13}, {1, 13}, {3, 2}}, 20011},
        {"ace, king and five", {{0, 1}, {1, 13}, {2, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player* player = changeStored([&c](ServerPlayer& p) {
            ServerShopPlayer::Round round;
            round.id = ++p.shop.lastRound;
            round.dealer = {{3, 9}, {3, 7}};
            round.hand = c.hand;
            round.deck = {{0, 4}, {1, 4}, {2, 4}};
            p.shop.round = round;
        });
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(startTable(0), 0);
        const int64_t id = game()->getBet();
        const auto held = static_cast<int32_t>(c.hand.size());
        EXPECT_EQ(hit(id, held), c.error);
        EXPECT_EQ(game()->getPlayerCards()->count(), static_cast<unsigned>(held + (c.error == 0 ? 1 : 0)));
        // The bust deals no card: the next hit is refused the same way.
        if (c.error != 0) {
            EXPECT_EQ(hit(id, held), c.error);
        }
    }
}

TEST_F(CasinoFamilyTest, TheCasinoProducesChipsUpToItsCapacityForTheGift)
{
    ASSERT_FALSE(data.failed);
    Player* player = begin("gift");
    ASSERT_NE(player, nullptr);
    struct Case
    {
        const char* name;
        int64_t wait;
        int32_t error;
        int32_t chips;  // held after it
    };
    // Sixty chips an hour, a hundred at most.
    const std::vector<Case> cases = {
        {"nothing yet", 0, 20013, 0},
        {"a minute", 60000, 0, 1},
        {"at once again", 0, 20013, 1},
        {"half an hour", 1800000, 0, 31},
        {"two days", 48LL * 3600000, 0, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serverNow += c.wait;
        auto* claim = new ProtocolClaimOnlineReward();
        EXPECT_EQ(answer(claim, Wire().i32(40056)), c.error);
        if (c.error == 0) {
            ASSERT_EQ(claim->getRewards()->count(), 1u);
            EXPECT_EQ(static_cast<Reward*>(claim->getRewards()->objectAtIndex(0))->getType(), 2);
            // The special offer stays on show until it is taken.
            EXPECT_EQ(claim->getSpecialRewards()->count(), 1u);
        }
        claim->release();
        EXPECT_EQ(player->getItemCount(kChips), c.chips);
    }
    // The login tells the client how long the casino has been producing.
    serverNow += 1800000;
    player = changeStored([](ServerPlayer&) {});
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->calculateCasinoChips(), 30);
}

// The casino's levels raise its production by their "casino_chip_production" per mille, and the
// gift holds what the casino screen counted.
TEST_F(CasinoFamilyTest, ChipsComeAtTheRateTheCasinosProductionEffectGives)
{
    ASSERT_FALSE(data.failed);
    ASSERT_NE(begin("rate"), nullptr);
    struct Case
    {
        int32_t level;  // of the casino
        int32_t chips;  // after 25 minutes at sixty an hour
    };
    for (const Case& c : std::vector<Case>{{0, 25}, {3, 26}}) {
        SCOPED_TRACE(c.level);
        Player* player = changeStored([&](ServerPlayer& p) {
            for (auto& [building, level] : p.buildings) {
                if (building == 6) level = c.level;
            }
            p.items.take(kChips, p.items.count(kChips));
            p.shop.chipStamp = serverNow.load() - 25 * 60000;
        });
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->calculateCasinoChips(), c.chips) << "as the casino screen counts them";
        auto* claim = new ProtocolClaimOnlineReward();
        EXPECT_EQ(answer(claim, Wire().i32(40056)), 0);
        claim->release();
        EXPECT_EQ(player->getItemCount(kChips), c.chips);
    }
}

// A claim makes the day's special offer; it is bought for gold once, and 40057 takes nothing
// while no offer is open.
TEST_F(CasinoFamilyTest, TheSpecialOfferIsMadeByTheDaysFirstClaimAndPaidForOnce)
{
    ASSERT_FALSE(data.failed);
    Player* player = begin("offer");
    ASSERT_NE(player, nullptr);
    const auto claimChips = [&] {
        auto* claim = new ProtocolClaimOnlineReward();
        const int32_t code = answer(claim, Wire().i32(40056));
        const unsigned offered = claim->getSpecialRewards()->count();
        if (offered == 1) {
            auto* chips = static_cast<Reward*>(claim->getSpecialRewards()->objectAtIndex(0));
            EXPECT_EQ(chips->getType(), 2);
            EXPECT_EQ(chips->getAmount(), 1000);
        }
        claim->release();
        return code == 0 ? static_cast<int32_t>(offered) : -code;
    };
    const auto takeOffer = [&](int32_t mode) {
        auto* take = new ProtocolClaimSpecialOnlineReward(mode == 1);
        const int32_t code = answer(take, Wire().i32(40057).i32(mode));
        take->release();
        return code;
    };
    struct Case
    {
        const char* name;
        int64_t wait;
        std::function<int32_t()> step;
        int32_t result;  // a claim's offers shown or the error's negative; the offer's error
        int32_t gold;    // after it
        int32_t chips;
    };
    // A new player holds 100 gold; the offer costs the bundle's 50 for ten casinos' worth.
    const std::vector<Case> cases = {
        {"no offer to buy", 0, [&] { return takeOffer(0); }, 20019, 100, 0},
        {"nor to claim", 0, [&] { return takeOffer(1); }, 20004, 100, 0},
        {"the clock starts", 0, claimChips, -20013, 100, 0},
        {"an hour's claim makes the offer", 3600000, claimChips, 1, 100, 60},
        {"bought", 0, [&] { return takeOffer(0); }, 0, 50, 1060},
        {"bought once", 0, [&] { return takeOffer(0); }, 20019, 50, 1060},
        {"no offer again the same day", 60000, claimChips, 0, 50, 1061},
        {"the next day's offer", kDayMillis, claimChips, 1, 50, 1161},
        {"bought", 0, [&] { return takeOffer(0); }, 0, 0, 2161},
        {"the day after", kDayMillis, claimChips, 1, 0, 2261},
        {"not for an advertisement nobody was shown", 0, [&] { return takeOffer(1); }, 20004, 0, 2261},
        {"without the gold", 0, [&] { return takeOffer(0); }, 20013, 0, 2261},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serverNow += c.wait;
        EXPECT_EQ(c.step(), c.result);
        EXPECT_EQ(player->getGold(), c.gold);
        EXPECT_EQ(player->getItemCount(kChips), c.chips);
    }
    // The open offer is kept.
    player = changeStored([](ServerPlayer& p) { p.gold = 50; });
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(takeOffer(0), 0);
    EXPECT_EQ(player->getItemCount(kChips), 3261);
}

}  // namespace
