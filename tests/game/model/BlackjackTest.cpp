/*
 * Checks how blackjack hands are valued, which images a card shows, and how Blackjack reads a game
 * record and then the dealer's result. A game record fills the bet, the hands and the reward; a
 * dealer result then replaces the dealer's hand and the status, and pays out on a win. On the wire
 * a card is its suit and then its number, the reverse of the arguments of Poker::create. A test
 * releases each buffer, card and game it creates once the array or shared slot holds its own
 * reference.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "game/model/ModelTestSupport.h"
#include "model/casino/Blackjack.h"
#include "model/casino/Poker.h"
#include "model/rewards/Reward.h"

namespace {

class BlackjackTest : public ModelTest
{
protected:
    // Drops the shared game, so one set by a test does not stay for the next.
    ~BlackjackTest() override { Blackjack::setSharedBlackjack(nullptr); }

    // A game record: bet 500 at multiplier 2, dealer shows the 7 of hearts, the player holds
    // an ace of spades and a king of clubs, one cheat card used, 1000 food to win.
    static Wire gameRecord()
    {
        Wire wire;
        wire.i64(500).i32(2);
        wire.i32(1).i32(7);
        // Two cards follow as pairs: suit 0 with number 1, the ace of spades, and suit 2 with
        // number 13, the king of clubs.
        wire.i32(2).i32(0).i32(1).i32(2).i32(13);
        wire.i32(1);
        wire.i32(1).i32(800001).i64(1000);
        return wire;
    }
};

// The suit plays no part in the value, so every card gets suit 0. The array keeps each card after
// the release.
int32_t valueOf(const std::vector<int32_t>& numbers)
{
    CCArray* cards = CCArray::create();
    for (int32_t number : numbers) {
        Poker* card = Poker::create(number, 0);
        cards->addObject(card);
        card->release();
    }
    // The size is cast before the subtraction, so an empty hand gives -1, which counts no cards,
    // instead of a huge unsigned index.
    return Poker::getHandValue(cards, static_cast<int32_t>(numbers.size()) - 1);
}

TEST_F(BlackjackTest, HandValuesCountAcesAsOneOrEleven)
{
    // Jack, queen and king count 10. An ace counts 11 until the hand passes 21, then drops to 1:
    // 1, 1, 9 is 31 and then 21, and 1, 5, 6 is 22 and then 12.
    const std::pair<std::vector<int32_t>, int32_t> cases[] = {
        {{1, 1, 9}, 21},            // one ace drops to 1
        {{1, 13}, 21},              // blackjack
        {{1, 1, 1, 1, 13, 9}, 23},  // every ace at 1 and still bust
        {{13, 12, 2}, 22},          // bust without aces
        {{1, 1}, 12},
        {{1, 5, 5}, 21},
        {{1, 5, 6}, 12},
        {{11, 12, 13}, 30},
        {{7, 0}, 7},  // a face-down card counts nothing
        {{}, 0},
    };
    for (const auto& [hand, value] : cases) {
        std::string shown;
        for (int32_t n : hand) shown += std::to_string(n) + " ";
        EXPECT_EQ(valueOf(hand), value) << shown;
    }

    // Only the cards up to the last index count; indices past the hand are ignored.
    CCArray* cards = CCArray::create();
    for (int32_t number : {10, 9, 5}) {
        Poker* card = Poker::create(number, 1);
        cards->addObject(card);
        card->release();
    }
    // For 10, 9, 5 the last index 1 takes 10 + 9. Index 40 stops at the end with 24, and a null
    // hand is worth 0.
    EXPECT_EQ(Poker::getHandValue(cards, 1), 19);
    EXPECT_EQ(Poker::getHandValue(cards, -1), 0);
    EXPECT_EQ(Poker::getHandValue(cards, 40), 24);
    EXPECT_EQ(Poker::getHandValue(nullptr, 3), 0);
}

TEST_F(BlackjackTest, CardImagesFollowTheSuit)
{
    const struct
    {
        int32_t suit;
        const char* number;
        const char* kind;
    } cases[] = {
        {0, "poker_num_12_blue.png", "poker_kind_spade.png"},
        {1, "poker_num_12_red.png", "poker_kind_heart.png"},
        {2, "poker_num_12_blue.png", "poker_kind_club.png"},
        {3, "poker_num_12_red.png", "poker_kind_square.png"},
        {4, "poker_num_12_blue.png", nullptr},
        {-1, "poker_num_12_blue.png", nullptr},
    };
    // Suits 1 and 3 have red numbers, and any other value here gives blue. Outside 0 to 3 there is
    // no suit image, and EXPECT_STREQ takes null as equal only to null.
    for (const auto& c : cases) {
        Poker* card = Poker::create(12, c.suit);
        EXPECT_STREQ(card->getNumberImageName()->getCString(), c.number) << c.suit;
        EXPECT_STREQ(card->getSuitImageName(), c.kind) << c.suit;
        card->release();
    }
}

TEST_F(BlackjackTest, AGameReadsWithTheDealersSecondCardFaceDown)
{
    Blackjack* game = Blackjack::create();
    EXPECT_EQ(game->getBet(), -1);
    EXPECT_EQ(game->getMultiplier(), -1);
    EXPECT_EQ(game->getStatus(), 0);
    for (int round = 0; round < 2; ++round) {  // a second record replaces the hands
        MISocketBuffer* buffer = gameRecord().buffer();
        ASSERT_TRUE(game->readFromBuffer(buffer));
        // The record is read to its last byte, so nothing is left over to be taken for the next
        // one.
        EXPECT_EQ(buffer->getRemaining(), 0);
        buffer->release();
    }
    EXPECT_EQ(game->getBet(), 500);
    EXPECT_EQ(game->getMultiplier(), 2);
    EXPECT_EQ(game->getCheatCount(), 1);
    ASSERT_EQ(game->getDealerCards()->count(), 2u);
    auto* open = static_cast<Poker*>(game->getDealerCards()->objectAtIndex(0));
    // The record holds one dealer card; the read adds this one itself, with number 0 and suit -1,
    // so it adds nothing to the hand's value.
    auto* hidden = static_cast<Poker*>(game->getDealerCards()->objectAtIndex(1));
    EXPECT_EQ(open->getSuit(), 1);
    EXPECT_EQ(open->getNumber(), 7);
    EXPECT_EQ(hidden->getNumber(), 0);
    EXPECT_EQ(hidden->getSuit(), -1);
    ASSERT_EQ(game->getPlayerCards()->count(), 2u);
    EXPECT_EQ(Poker::getHandValue(game->getPlayerCards(), 1), 21);
    ASSERT_NE(game->getReward(), nullptr);
    EXPECT_EQ(game->getReward()->getAmount(), 1000);

    Blackjack::setSharedBlackjack(game);
    EXPECT_EQ(Blackjack::sharedBlackjack(), game);
    game->release();
    // The shared slot now holds the only reference left, so setting the same game again must not
    // free it before taking it anew.
    Blackjack::setSharedBlackjack(Blackjack::sharedBlackjack());
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 500);
}

TEST_F(BlackjackTest, DealerResultsReplaceTheHandAndPayOnlyAWin)
{
    Player* player = installPlayer();
    Blackjack* game = Blackjack::create();
    MISocketBuffer* buffer = gameRecord().buffer();
    ASSERT_TRUE(game->readFromBuffer(buffer));
    buffer->release();

    Wire loss;
    // Status 3 and three cards follow: 7, 10 and 4, which make 21.
    loss.i32(3).i32(3).i32(1).i32(7).i32(0).i32(10).i32(2).i32(4);
    buffer = loss.add(Wire().i32(1).i32(0).i64(1).i32(800000).i32(70)).buffer();
    ASSERT_TRUE(game->readDealerResult(buffer));
    // The notice after the cards takes 4 + 4 + 8 + 4 + 4 = 24 bytes. A loss leaves them unread,
    // and the player's gold stays 0.
    EXPECT_EQ(buffer->getRemaining(), 24);  // a loss carries no notices
    buffer->release();
    EXPECT_EQ(game->getStatus(), 3);
    EXPECT_EQ(game->getDealerCards()->count(), 3u);
    EXPECT_EQ(Poker::getHandValue(game->getDealerCards(), 2), 21);
    EXPECT_EQ(player->getGold(), 0);

    Wire win;
    // Status 1 is a win, so here the notice after the two cards is read and its 70 gold reaches
    // the player.
    win.i32(1).i32(2).i32(1).i32(7).i32(0).i32(10);
    win.i32(1).i32(0).i64(70).i32(800000).i32(70);
    buffer = win.buffer();
    ASSERT_TRUE(game->readDealerResult(buffer));
    EXPECT_EQ(buffer->getRemaining(), 0);
    buffer->release();
    EXPECT_EQ(game->getStatus(), 1);
    // The three cards of the loss are replaced, not added to.
    EXPECT_EQ(game->getDealerCards()->count(), 2u);
    EXPECT_EQ(player->getGold(), 70);
    game->release();
}

TEST_F(BlackjackTest, HostileRecordsLeaveTheGameAsItWas)
{
    installPlayer();
    Blackjack* game = Blackjack::create();
    MISocketBuffer* buffer = gameRecord().buffer();
    ASSERT_TRUE(game->readFromBuffer(buffer));
    buffer->release();

    Wire other;
    // These values differ from those of the first record, so a field stored before the read failed
    // would show in the checks at the end.
    other.i64(900).i32(3).i32(0).i32(2).i32(1).i32(3).i32(9).i32(0).i32(1).i32(800001).i64(5);
    // Tries every length short of the whole. The full length is left out because that record is
    // valid.
    for (size_t cut = 0; cut < other.size(); ++cut) {
        buffer = other.buffer(cut);
        EXPECT_FALSE(game->readFromBuffer(buffer)) << cut;
        buffer->release();
    }
    Wire result;
    // A status, a count of one and one card: the shortest dealer result with a hand, cut at each
    // byte.
    result.i32(3).i32(1).i32(2).i32(5);
    for (size_t cut = 0; cut < result.size(); ++cut) {
        buffer = result.buffer(cut);
        EXPECT_FALSE(game->readDealerResult(buffer)) << cut;
        buffer->release();
    }
    // Counts no record can fill, and negative ones.
    buffer = Wire().i64(900).i32(3).i32(0).i32(2).i32(0x7fffffff).i32(1).i32(1).buffer();
    // The record claims 2147483647 player cards with only a few bytes behind the count.
    EXPECT_FALSE(game->readFromBuffer(buffer));
    buffer->release();
    buffer = Wire().i32(3).i32(-5).buffer();
    // A count of -5 reads as no cards, and the status in front of it is still taken.
    EXPECT_TRUE(game->readDealerResult(buffer));  // an empty dealer hand
    buffer->release();
    EXPECT_EQ(game->getDealerCards()->count(), 0u);
    EXPECT_EQ(game->getStatus(), 3);

    // Only the dealer's hand and the status have changed, through that last result; the rest is
    // still from the first record.
    EXPECT_EQ(game->getBet(), 500);
    EXPECT_EQ(game->getMultiplier(), 2);
    EXPECT_EQ(game->getPlayerCards()->count(), 2u);
    EXPECT_EQ(game->getCheatCount(), 1);
    EXPECT_EQ(game->getReward()->getAmount(), 1000);
    game->release();
}

}  // namespace
