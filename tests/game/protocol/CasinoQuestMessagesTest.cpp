/*
 * Checks the casino, quest, event, gem and noble title messages: the bytes each request sends, and
 * what its success and failure replies change. Small builders compose wire records, which are
 * delivered to a request; results are then read from the request, the player and the shared
 * Blackjack game. Many failure replies carry fresh state too, so they are tested as closely as
 * successes. Hit, stand and cheat work on the shared game, which must be installed first. The last
 * two tests repeat a purchase and a game start through the loopback server.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/model/WireRecords.h"
#include "support/PlayerHero.h"

namespace {

// The first two are item ids, written by itemCount and looked up with getItemCount. kGold is the
// currency id that goes ahead of a gold amount.
constexpr int32_t kChip = 100;
constexpr int32_t kCheatingCard = 200;
constexpr int32_t kGold = 800000;

Wire card(int32_t suit, int32_t number)
{
    return Wire().i32(suit).i32(number);
}

// A game record: id, multiplier, the dealer's open card, the player's cards, the win count and
// a reward of one chip.
Wire gameRecord(int64_t id, const std::vector<int32_t>& numbers)
{
    // The count is taken from the vector, so it agrees with the cards that follow: {2, 3} gives 2,
    // (1, 2), (1, 3). The tests recognise a game by the id, which getBet() returns.
    Wire record;
    record.i64(id).i32(1).add(card(0, 10)).i32(static_cast<int32_t>(numbers.size()));
    for (int32_t number : numbers) record.add(card(1, number));
    return record.i32(0).i32(2).i32(kChip).i32(1);
}

Wire itemCount(int32_t id, int32_t count)
{
    return Wire().i32(id).i32(count);
}

// Reward type 1, then the currency, then a 64-bit amount. A list of rewards needs its count
// written in front by the caller.
Wire goldReward(int64_t amount)
{
    return Wire().i32(1).i32(kGold).i64(amount);
}

// A done value of 1 is what moves a quest to the front of the lists checked below.
Wire quest(int32_t groupType, int32_t id, int32_t done)
{
    return Wire().i32(groupType).i32(id).i32(done).i64(0);
}

// A flag of 1 makes the event claimable. The three 64-bit values only fill the record; no test
// here reads them back.
Wire event(int32_t id, int32_t flag)
{
    return Wire().i32(id).i32(flag).i64(1).i64(2).i64(3);
}

// id, bought flag, discount, currency, price, item id.
Wire offer(int32_t id, int32_t bought)
{
    return Wire().i32(id).i32(bought).i32(80).i32(kGold).i64(100).i32(2000);
}

// Gives each test a shared player and clears the shared game afterwards. The game is not installed
// by default, so a test that needs one calls installGame.
class CasinoQuestMessagesTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // Failing here skips the test body. The check sits in SetUp because a fatal assertion
        // cannot be used in a constructor.
        ASSERT_FALSE(data.failed);
        player = installPlayer();
    }
    // The game is held outside the fixture, so without this it would carry over into the next
    // test.
    void TearDown() override { Blackjack::setSharedBlackjack(nullptr); }

    void installGame(int64_t id, const std::vector<int32_t>& numbers)
    {
        MISocketBuffer* buffer = gameRecord(id, numbers).buffer();
        Blackjack* game = Blackjack::create();
        ASSERT_TRUE(game->readFromBuffer(buffer));
        Blackjack::setSharedBlackjack(game);
        // Drops only the reference from create(); the shared slot keeps the game alive for the
        // test.
        game->release();
        buffer->release();
    }

    // Needs an installed game, since the shared pointer is used unchecked. Suits are left out, so
    // comparisons cover the numbers and their order.
    std::vector<int32_t> handNumbers() const
    {
        std::vector<int32_t> numbers;
        CCArray* cards = Blackjack::sharedBlackjack()->getPlayerCards();
        for (unsigned int i = 0; i < cards->count(); ++i)
            numbers.push_back(static_cast<Poker*>(cards->objectAtIndex(i))->getNumber());
        return numbers;
    }

    // The ids of the table records behind the entries; -1 for an entry without one.
    template <class Entry, class Record>
    static std::vector<int32_t> ids(CCArray* entries, Record* (Entry::*record)() const)
    {
        // The accessor is a member pointer, which also fixes the entry type for the cast below.
        // The array must therefore hold objects of the class that the accessor belongs to.
        std::vector<int32_t> found;
        for (unsigned int i = 0; i < entries->count(); ++i) {
            Record* r = (static_cast<Entry*>(entries->objectAtIndex(i))->*record)();
            found.push_back(r != nullptr ? r->getId() : -1);
        }
        return found;
    }
    static std::vector<int32_t> questIds(CCArray* quests) { return ids(quests, &QuestData::getQuest); }
    static std::vector<int32_t> eventIds(CCArray* events) { return ids(events, &EventData::getEvent); }

    // Offers as the gem shop query leaves them, for the purchase tests.
    void stockGemShop(int32_t offers)
    {
        // Offers get the ids 10, 11 and so on, none of them bought. The reply also sets gold to
        // 50, the merchant relation to 1 and the shop time to 1000 past now.
        Wire list;
        list.i32(offers);
        for (int32_t i = 0; i < offers; ++i) list.add(offer(10 + i, 0));
        auto* query = new ProtocolGemShopQuery();
        deliverReply(query, Wire().add(wire::goldUpdate(50)).i32(1).i32(0).i64(1000).add(list));
        ASSERT_EQ(query->getResult(), 0);
        query->release();
    }

    // Ids tell a replaced offer from a kept one, which the position alone would not. The index
    // must be within the list.
    int32_t offerId(unsigned int index) const
    {
        return static_cast<GemShopItemData*>(player->getGemShopItems()->objectAtIndex(index))->getId();
    }

    SampleGameData data;
    Player* player = nullptr;
};

TEST_F(CasinoQuestMessagesTest, EveryRequestEncodesItsFields)
{
    // Hit, stand and cheat take the game id from the shared game, so 77 appears in their expected
    // bytes as a 64-bit value.
    installGame(77, {2, 3, 4});
    // Request 40802 is expected to carry the group type 1 and the refresh flag 1, but not the
    // quest id 101.
    QuestData* buildingQuest = new QuestData();
    MISocketBuffer* questBuffer = quest(1, 101, 1).buffer();
    ASSERT_TRUE(buildingQuest->readFromBuffer(questBuffer));
    questBuffer->release();

    struct Case
    {
        // Building on demand lets each request be created, encoded and released within its own
        // pass of the loop.
        std::function<MIProtocol*()> make;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {[] {
             auto* start = new ProtocolBlackjackStart();
             start->setTableIndex(2);
             return start;
         },
         expectedRequest(40051, Wire().i32(2))},
        {[] {
             auto* hit = new ProtocolBlackjackHit();
             hit->setCardIndex(3);
             return hit;
         },
         expectedRequest(40052, Wire().i64(77).i32(3))},
        {[] { return new ProtocolBlackjackStand(); }, expectedRequest(40053, Wire().i64(77))},
        {[] { return new ProtocolBlackjackResume(); }, expectedRequest(40054)},
        {[] { return new ProtocolBlackjackCheat(); }, expectedRequest(40055, Wire().i64(77).i32(2))},
        {[] { return new ProtocolClaimOnlineReward(); }, expectedRequest(40056)},
        {[] { return new ProtocolClaimSpecialOnlineReward(true); }, expectedRequest(40057, Wire().i32(1))},
        {[] { return new ProtocolClaimSpecialOnlineReward(false); }, expectedRequest(40057, Wire().i32(0))},
        {[] { return new ProtocolQuestQuery(); }, expectedRequest(40801)},
        {[&] { return new ProtocolQuestComplete(buildingQuest, 1); },
         expectedRequest(40802, Wire().i32(1).i32(1))},
        {[] { return new ProtocolEventQuery(); }, expectedRequest(40803)},
        {[] { return new ProtocolEventReward(5); }, expectedRequest(40804, Wire().i32(5))},
        {[] { return new ProtocolGemMerge(2000); }, expectedRequest(40551, Wire().i32(2000))},
        {[] { return new ProtocolGemShopQuery(); }, expectedRequest(40552)},
        {[] { return new ProtocolGemShopPurchase(3); }, expectedRequest(40553, Wire().i32(3))},
        {[] { return new ProtocolGemShopRefresh(); }, expectedRequest(40554)},
        {[] { return new ProtocolNobleTitleQuery(); }, expectedRequest(40751)},
    };
    for (const Case& c : cases) {
        MIProtocol* request = c.make();
        // Names the failing request by its code; 40057 occurs twice, once for each value of its
        // flag.
        SCOPED_TRACE(request->getCode());
        EXPECT_EQ(encodedBytes(request), c.expected);
        request->release();
    }
    // The table's lambda uses this pointer by reference, so the quest may go only after the loop
    // has run.
    buildingQuest->release();
}

TEST_F(CasinoQuestMessagesTest, StartInstallsTheDealtOrResumedGameAndFailureSetsTheChips)
{
    auto* start = new ProtocolBlackjackStart();
    start->setTableIndex(1);
    // The body is the chip count, the game and a closing flag, where 0 marks a game that was
    // resumed rather than dealt.
    deliverReply(start, Wire().add(itemCount(kChip, 40)).add(gameRecord(9, {5, 6})).i32(0));
    ASSERT_EQ(start->getResult(), 0);
    EXPECT_FALSE(start->isNewGame());
    ASSERT_NE(Blackjack::sharedBlackjack(), nullptr);
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 9);
    EXPECT_EQ(handNumbers(), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(player->getItemCount(kChip), 40);
    start->release();

    start = new ProtocolBlackjackStart();
    // This failure carries only the chip count. With no flag to read, isNewGame() gives true.
    deliverFailure(start, 20013, itemCount(kChip, 3));
    EXPECT_EQ(player->getItemCount(kChip), 3);
    EXPECT_TRUE(start->isNewGame());
    start->release();
}

TEST_F(CasinoQuestMessagesTest, HitAddsTheCardOnlyToAHandOfCardIndexCards)
{
    // The hand starts with two cards, so the first reply for index 2 fits and appends the 9. By
    // the second, the hand has three cards, 3 differs from 2, and the card is dropped while the
    // reply still succeeds.
    installGame(5, {2, 3});
    for (int round = 0; round < 2; ++round) {
        // The second reply for the same index meets a hand that has grown already.
        auto* hit = new ProtocolBlackjackHit();
        hit->setCardIndex(2);
        deliverReply(hit, card(3, 9));
        EXPECT_EQ(hit->getResult(), 0);
        hit->release();
    }
    EXPECT_EQ(handNumbers(), (std::vector<int32_t>{2, 3, 9}));
}

TEST_F(CasinoQuestMessagesTest, AFinishedGameIsInstalledWithItsNoticesOnlyWhenTheServerSendsThem)
{
    installGame(5, {2, 3});
    auto* hit = new ProtocolBlackjackHit();
    // For error 20019 the game and the notices each have a flag of their own in front. The notice
    // sets the gold to its final total, 130, rather than adding 30 to it.
    deliverFailure(hit, 20019, Wire().i32(1).add(gameRecord(6, {7})).i32(1).add(wire::goldNotice(30, 130)));
    EXPECT_EQ(hit->getErrorCode(), 20019);
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 6);
    EXPECT_EQ(hit->getNoticeGroup()->getNotices()->count(), 1u);
    EXPECT_EQ(player->getGold(), 130);
    hit->release();

    // Kept to show by address that a reply without a game leaves the very same object installed.
    Blackjack* before = Blackjack::sharedBlackjack();
    auto* stand = new ProtocolBlackjackStand();
    // Both flags are 0, so neither a game nor a notice list may be read. The 12345 is there to be
    // left over, which the four remaining bytes confirm.
    deliverFailure(stand, 20019, Wire().i32(0).i32(0).i32(12345));
    EXPECT_EQ(stand->getErrorCode(), 20019);
    EXPECT_FALSE(stand->hasGame());
    EXPECT_EQ(stand->getNoticeGroup()->getNotices()->count(), 0u);
    EXPECT_EQ(Blackjack::sharedBlackjack(), before);
    EXPECT_EQ(stand->getReceiveBuffer()->getRemaining(), 4);
    stand->release();

    stand = new ProtocolBlackjackStand();
    // The opposite mix: a game without notices, showing that the two flags work independently.
    deliverFailure(stand, 20019, Wire().i32(1).add(gameRecord(8, {4})).i32(0));
    EXPECT_TRUE(stand->hasGame());
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 8);
    stand->release();
}

TEST_F(CasinoQuestMessagesTest, StandResumeAndCheatApplyTheirRecords)
{
    installGame(5, {2, 3});
    auto* stand = new ProtocolBlackjackStand();
    // The status comes first, then the dealer's hand with its count, then the notices. The
    // dealer's open card (0, 10) is sent again as part of the hand, which ends at two cards.
    deliverReply(stand, Wire().i32(1).i32(2).add(card(0, 10)).add(card(1, 8)).add(wire::goldNotice(10, 60)));
    EXPECT_EQ(stand->getResult(), 0);
    EXPECT_EQ(Blackjack::sharedBlackjack()->getStatus(), 1);
    EXPECT_EQ(Blackjack::sharedBlackjack()->getDealerCards()->count(), 2u);
    EXPECT_EQ(player->getGold(), 60);
    stand->release();

    auto* cheat = new ProtocolBlackjackCheat();
    // The new card takes the place of the last one instead of being added: {2, 3} becomes {2, 1}.
    deliverReply(cheat, Wire().add(itemCount(kCheatingCard, 4)).add(card(2, 1)));
    EXPECT_EQ(handNumbers(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(player->getItemCount(kCheatingCard), 4);
    cheat->release();

    cheat = new ProtocolBlackjackCheat();
    // Here the cheating card count follows the game directly, with no notice flag between them.
    deliverFailure(cheat, 20019, Wire().i32(1).add(gameRecord(11, {6, 6})).add(itemCount(kCheatingCard, 3)));
    EXPECT_TRUE(cheat->hasGame());
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 11);
    EXPECT_EQ(player->getItemCount(kCheatingCard), 3);
    cheat->release();

    auto* resume = new ProtocolBlackjackResume();
    // A successful resume has a flag ahead of the game, and the chip count closes the body.
    deliverReply(resume, Wire().i32(1).add(gameRecord(12, {9})).add(itemCount(kChip, 20)));
    EXPECT_TRUE(resume->hasGame());
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 12);
    EXPECT_EQ(player->getItemCount(kChip), 20);
    resume->release();

    resume = new ProtocolBlackjackResume();
    // With error 20013 the body is the chip count alone, so no game is reported.
    deliverFailure(resume, 20013, itemCount(kChip, 1));
    EXPECT_FALSE(resume->hasGame());
    EXPECT_EQ(player->getItemCount(kChip), 1);
    resume->release();
}

TEST_F(CasinoQuestMessagesTest, TheCasinoGiftRestartsTheChipsAndKeepsItsRewards)
{
    // A value other than zero, so that the reset to 0 by the gift can be seen.
    player->setCasinoChips(17);
    auto* gift = new ProtocolClaimOnlineReward();
    // Two rewards with their count, the notices, then a count of 0 for the special rewards.
    deliverReply(gift, Wire().i32(2).add(goldReward(5)).add(goldReward(6)).add(wire::goldNotice(11, 111)).i32(0));
    ASSERT_EQ(gift->getResult(), 0);
    EXPECT_EQ(gift->getRewards()->count(), 2u);
    EXPECT_EQ(gift->getNoticeGroup()->getNotices()->count(), 1u);
    EXPECT_EQ(gift->getSpecialRewards()->count(), 0u);
    EXPECT_EQ(player->getGold(), 111);
    EXPECT_EQ(player->getCasinoChips(), 0);
    EXPECT_EQ(player->getCasinoChipTime(), now());
    gift->release();

    auto* special = new ProtocolClaimSpecialOnlineReward(false);
    // The notice brings a total of 106 and the update after it 100. The later record wins, so the
    // gold ends at 100.
    deliverReply(special, Wire().add(wire::goldNotice(-5, 106)).add(wire::goldUpdate(100)));
    EXPECT_EQ(special->getNoticeGroup()->getNotices()->count(), 1u);
    EXPECT_EQ(player->getGold(), 100);
    special->release();

    special = new ProtocolClaimSpecialOnlineReward(false);
    // A refused special gift still corrects the gold, from a body holding nothing else.
    deliverFailure(special, 20013, wire::goldUpdate(4));
    EXPECT_EQ(player->getGold(), 4);
    special->release();
}

TEST_F(CasinoQuestMessagesTest, QuestListsPutTheDoneQuestsFirstInArrivalOrder)
{
    auto* query = new ProtocolQuestQuery();
    deliverReply(query, Wire()
                            .i32(5)
                            .add(quest(1, 101, 0))
                            .add(quest(0, 2, 1))
                            .add(quest(1, 102, 0))
                            .add(quest(1, 103, 1))
                            .add(quest(0, 1, 0)));
    // The done quests 2 and 103 move ahead, and both halves keep the order of arrival: 101, 102,
    // 1. The group type has no influence.
    EXPECT_EQ(questIds(query->getQuests()), (std::vector<int32_t>{2, 103, 101, 102, 1}));
    query->release();
}

TEST_F(CasinoQuestMessagesTest, QuestCompletionReadsTheListOnlyWithTheRefreshFlag)
{
    // The leading 1 says that a main quest follows, here 102; the closing 4 is the badge count.
    const Wire status = Wire().i32(1).add(quest(1, 102, 0)).i32(4);
    const Wire list = Wire().i32(2).add(quest(1, 103, 0)).add(quest(0, 1, 1));
    for (int32_t refresh : {0, 1}) {
        SCOPED_TRACE(refresh);
        // The reply is handled without a quest, so null is enough when the request is not encoded.
        auto* complete = new ProtocolQuestComplete(nullptr, refresh);
        deliverReply(complete,
                     Wire().i32(1).add(goldReward(20)).add(wire::goldNotice(20, 20)).add(status).add(list));
        EXPECT_EQ(complete->getResult(), 0);
        EXPECT_EQ(complete->getRewards()->count(), 1u);
        EXPECT_EQ(player->getQuestBadgeCount(), 4);
        ASSERT_NE(player->getMainQuest(), nullptr);
        EXPECT_EQ(player->getMainQuest()->getQuest()->getId(), 102);
        // The list arrives as 103 open and 1 done, so the done quest 1 comes first. Without the
        // flag the list stays empty.
        const std::vector<int32_t> expected = refresh ? std::vector<int32_t>{1, 103} : std::vector<int32_t>{};
        EXPECT_EQ(questIds(complete->getQuests()), expected);
        // Without the refresh flag the whole list stays unread in the buffer, so exactly its size
        // remains.
        EXPECT_EQ(complete->getReceiveBuffer()->getRemaining(),
                  refresh ? 0 : static_cast<int32_t>(list.size()));
        complete->release();

        complete = new ProtocolQuestComplete(nullptr, refresh);
        // The 0 says there is no main quest and must clear the 102 stored by the success above,
        // which is why the failure comes second. The list again depends on the refresh flag.
        deliverFailure(complete, 20013, Wire().i32(0).i32(7).add(list));
        EXPECT_EQ(player->getMainQuest(), nullptr);
        EXPECT_EQ(player->getQuestBadgeCount(), 7);
        EXPECT_EQ(complete->getQuests()->count(), refresh ? 2u : 0u);
        EXPECT_EQ(complete->getRewards()->count(), 0u);
        complete->release();
    }
}

TEST_F(CasinoQuestMessagesTest, TheEventListPutsTheNoteEventsBetweenClaimableAndOtherEvents)
{
    // Set beforehand so that the query can be seen to clear it.
    player->setEventFlag(true);
    auto* query = new ProtocolEventQuery();
    // Even an empty list from the server yields event 5, which is added on this side.
    deliverReply(query, Wire().i32(0));
    EXPECT_EQ(eventIds(query->getEvents()), (std::vector<int32_t>{5}));
    EXPECT_FALSE(player->getEventFlag());
    query->release();

    query = new ProtocolEventQuery();
    deliverReply(query, Wire().i32(3).add(event(1, 0)).add(event(4, 1)).add(event(3, 1)));
    // Events of other builds are kept by the server's ids but have no event here.
    const std::vector<int32_t> ids = eventIds(query->getEvents());
    // Three events from the server and the added one. Events 4 and 3 are claimable and lead, then
    // come 5 and the open event 1.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_TRUE(static_cast<EventData*>(query->getEvents()->objectAtIndex(0))->isClaimable());
    EXPECT_TRUE(static_cast<EventData*>(query->getEvents()->objectAtIndex(1))->isClaimable());
    EXPECT_EQ(ids[2], 5);
    EXPECT_EQ(ids[3], 1);
    query->release();

    auto* reward = new ProtocolEventReward(1);
    // The body is the event value, the event flag and the list. Event 5 is sent by the server
    // here, as claimable, and appears just once, in front.
    deliverFailure(reward, 20013, Wire().i32(9).i32(1).i32(2).add(event(1, 0)).add(event(5, 1)));
    EXPECT_EQ(player->getEventValue(), 9);
    EXPECT_TRUE(player->getEventFlag());
    EXPECT_EQ(eventIds(reward->getEvents()), (std::vector<int32_t>{5, 1}));
    reward->release();

    reward = new ProtocolEventReward(1);
    // One reward, no notices, then event value 2, event flag 0 and an empty event list.
    deliverReply(reward, Wire().i32(1).add(goldReward(3)).i32(0).i32(2).i32(0).i32(0));
    EXPECT_EQ(reward->getResult(), 0);
    EXPECT_EQ(reward->getRewards()->count(), 1u);
    EXPECT_EQ(player->getEventValue(), 2);
    EXPECT_FALSE(player->getEventFlag());
    reward->release();
}

TEST_F(CasinoQuestMessagesTest, GemMergeCountsBothGemsAndFindsTheNextLevel)
{
    auto* merge = new ProtocolGemMerge(2000);
    // The counts are new totals for the merged gem and for the one above it, 2000 and 2001.
    deliverReply(merge, Wire().add(itemCount(2000, 1)).add(itemCount(2001, 2)));
    EXPECT_EQ(player->getItemCount(2000), 1);
    EXPECT_EQ(player->getItemCount(2001), 2);
    ASSERT_NE(merge->getResultItem(), nullptr);
    EXPECT_EQ(merge->getResultItem()->getId(), 2001);
    CCArray* rewards = merge->getResultRewards();
    ASSERT_EQ(rewards->count(), 1u);
    auto* reward = static_cast<RewardItem*>(rewards->objectAtIndex(0));
    EXPECT_EQ(reward->getItem(), merge->getResultItem());
    // The reward shows the single gem that was made, not the total of 2 now owned.
    EXPECT_EQ(reward->getAmount(), 1);
    merge->release();

    merge = new ProtocolGemMerge(2002);
    // A failure carries the same two counts and stores them, but offers no result item and no
    // reward to show.
    deliverFailure(merge, 20013, Wire().add(itemCount(2002, 0)).add(itemCount(2003, 0)));
    EXPECT_EQ(player->getItemCount(2002), 0);
    EXPECT_EQ(merge->getResultItem(), nullptr);
    EXPECT_EQ(merge->getResultRewards()->count(), 0u);
    merge->release();
}

TEST_F(CasinoQuestMessagesTest, TheGemShopStoresItsStateAndOffers)
{
    stockGemShop(3);
    EXPECT_EQ(player->getGold(), 50);
    EXPECT_EQ(player->getGemMerchantRelation(), 1);
    EXPECT_EQ(player->getGemShopTime(), now() + 1000);
    ASSERT_EQ(player->getGemShopItems()->count(), 3u);

    auto* purchase = new ProtocolGemShopPurchase(1);
    // After gold, item count and relation, the closing 0 means that no new list follows. The offer
    // at index 1 is then only marked as bought.
    deliverReply(purchase, Wire().add(wire::goldUpdate(40)).add(itemCount(2000, 1)).i32(5).i32(0));
    EXPECT_TRUE(static_cast<GemShopItemData*>(player->getGemShopItems()->objectAtIndex(1))->getPurchased());
    EXPECT_EQ(player->getGemMerchantRelation(), 5);
    EXPECT_EQ(player->getItemCount(2000), 1);
    purchase->release();

    purchase = new ProtocolGemShopPurchase(1);
    // With the flag at 1 a counted list follows and replaces all three offers with the single
    // offer 99.
    deliverReply(purchase,
                 Wire().add(wire::goldUpdate(30)).add(itemCount(2000, 2)).i32(6).i32(1).i32(1).add(offer(99, 0)));
    ASSERT_EQ(player->getGemShopItems()->count(), 1u);
    EXPECT_EQ(offerId(0), 99);
    purchase->release();

    // Error 20019 sends one offer without a count. It takes the place of the offer at the
    // requested index, so 99 becomes 98, already bought.
    purchase = new ProtocolGemShopPurchase(0);
    deliverFailure(purchase, 20019,
                   Wire().add(wire::goldUpdate(30)).add(itemCount(2000, 2)).i32(7).add(offer(98, 1)));
    EXPECT_EQ(offerId(0), 98);
    EXPECT_TRUE(static_cast<GemShopItemData*>(player->getGemShopItems()->objectAtIndex(0))->getPurchased());
    EXPECT_EQ(player->getGemMerchantRelation(), 7);
    purchase->release();

    auto* refresh = new ProtocolGemShopRefresh();
    // Of the two gold updates the second one stands, so the gold is 10. Then come the relation,
    // the refresh count, the time left and the offers.
    deliverReply(refresh, Wire()
                              .add(wire::goldUpdate(20))
                              .add(wire::goldUpdate(10))
                              .i32(8)
                              .i32(2)
                              .i64(500)
                              .i32(2)
                              .add(offer(1, 0))
                              .add(offer(2, 0)));
    EXPECT_EQ(player->getGold(), 10);
    EXPECT_EQ(player->getGemShopRefreshCount(), 2);
    EXPECT_EQ(player->getGemShopTime(), now() + 500);
    EXPECT_EQ(player->getGemShopItems()->count(), 2u);
    refresh->release();

    refresh = new ProtocolGemShopRefresh();
    // A refused refresh brings only the current gold.
    deliverFailure(refresh, 20013, wire::goldUpdate(3));
    EXPECT_EQ(player->getGold(), 3);
    refresh->release();
}

TEST_F(CasinoQuestMessagesTest, AGemOfferIndexPastTheListIsConsumedLoggedAndChangesNoOffer)
{
    stockGemShop(2);
    // With two offers, 2 is the first index past the end and -1 lies before the start.
    for (int32_t index : {2, -1}) {
        SCOPED_TRACE(index);
        // A new capture for each pass, so the message found below belongs to the index being
        // tested.
        CapturedLog log;
        auto* purchase = new ProtocolGemShopPurchase(index);
        deliverReply(purchase, Wire().add(wire::goldUpdate(40)).add(itemCount(2000, 1)).i32(5).i32(0));
        EXPECT_EQ(purchase->getResult(), 0);
        purchase->release();
        purchase = new ProtocolGemShopPurchase(index);
        deliverFailure(purchase, 20013,
                       Wire().add(wire::goldUpdate(40)).add(itemCount(2000, 1)).i32(6).add(offer(55, 1)));
        // The replacement offer 55 must be read to the end even though there is no place to put
        // it.
        EXPECT_EQ(purchase->getReceiveBuffer()->getRemaining(), 0);
        purchase->release();
        const std::string lines = log.take();
        EXPECT_NE(lines.find("message 40553: no gem shop offer " + std::to_string(index)), std::string::npos)
            << lines;
        // Only the offers are left alone: both keep their ids, 10 and 11, while the relation from
        // the same reply is stored.
        EXPECT_EQ(player->getGemShopItems()->count(), 2u);
        EXPECT_EQ(offerId(0), 10);
        EXPECT_EQ(offerId(1), 11);
        EXPECT_FALSE(
            static_cast<GemShopItemData*>(player->getGemShopItems()->objectAtIndex(1))->getPurchased());
        EXPECT_EQ(player->getGemMerchantRelation(), 6);
    }
}

TEST_F(CasinoQuestMessagesTest, NobleTitleCountersAreStored)
{
    auto* query = new ProtocolNobleTitleQuery();
    // Four different values, so that two counters stored in the wrong order would show.
    deliverReply(query, Wire().i32(1).i32(2).i32(3).i32(4));
    EXPECT_EQ(player->getHeroCaptureCount(), 1);
    EXPECT_EQ(player->getHeroExecuteCount(), 2);
    EXPECT_EQ(player->getHeroBeCapturedCount(), 3);
    EXPECT_EQ(player->getHeroBeExecutedCount(), 4);
    query->release();
}

// Replies cut inside their last record: a failure, with nothing after the cut applied.
TEST_F(CasinoQuestMessagesTest, ARepliesCutShortIsAFailureThatAppliesNothingAfterTheCut)
{
    // The starting state differs from what the replies carry: offers from id 10, game 5, 9 chips
    // and a capture count of -5. A value applied too early would therefore be noticed.
    stockGemShop(2);
    installGame(5, {2, 3});
    player->setCasinoChips(9);
    player->setHeroCaptureCount(-5);
    CapturedLog quiet;
    struct Case
    {
        const char* name;
        std::function<MIProtocol*()> make;
        Wire reply;
        // Run after the cut reply, to check the state that had to survive it. In the start case
        // the game record itself is whole and only the flag behind it is cut, yet game 5 stays
        // installed.
        std::function<void()> unchanged;
    };
    const Case cases[] = {
        {"gem shop list", [] { return new ProtocolGemShopQuery(); },
         Wire().add(wire::goldUpdate(70)).i32(9).i32(9).i64(9).i32(2).add(offer(1, 0)).add(offer(2, 0)),
         [&] {
             // The gold stands before the cut and is applied as it is read. The relation and the
             // offers wait until the list is complete, so they keep their old values.
             EXPECT_EQ(player->getGold(), 70);
             EXPECT_EQ(player->getGemMerchantRelation(), 1);
             EXPECT_EQ(offerId(0), 10);
         }},
        {"start game", [] { return new ProtocolBlackjackStart(); },
         Wire().add(itemCount(kChip, 8)).add(gameRecord(40, {1, 2})).i32(1),
         [&] { EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 5); }},
        {"gift", [] { return new ProtocolClaimOnlineReward(); },
         Wire().i32(0).i32(0).i32(1).add(goldReward(3)), [&] { EXPECT_EQ(player->getCasinoChips(), 9); }},
        {"noble title", [] { return new ProtocolNobleTitleQuery(); }, Wire().i32(1).i32(2).i32(3).i32(4),
         [&] { EXPECT_EQ(player->getHeroCaptureCount(), -5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MIProtocol* request = c.make();
        // The 4 allows for the result code ahead of the body, and the 2 takes away half of a
        // closing 32-bit field, or the last two bytes of the gift's 64-bit amount.
        deliverReply(request, c.reply, c.reply.size() + 4 - 2);
        EXPECT_NE(request->getResult(), 0);
        c.unchanged();
        request->release();
    }
}

TEST_F(ProtocolRoundTripTest, AGemShopPurchaseGoesOutAndItsReplyMarksTheOffer)
{
    SampleGameData data;
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    player->release();
    // The list keeps its own reference, so the pointer stays usable after the release below. That
    // holds only while the offers are not replaced, which is why the reply ends with flag 0.
    auto* stock = new GemShopItemData();
    player->getGemShopItems()->addObject(stock);
    stock->release();

    auto* purchase = new ProtocolGemShopPurchase(0);
    // Keeps the request alive for the test until its last line, after the reply has been handled.
    purchase->retain();
    const LoopbackServer::Frame frame = send(purchase);
    EXPECT_EQ(frame.payload, expectedRequest(40553, Wire().i32(0)));
    server.reply(frame.serial,
                 LoopbackServer::Fields().int32(kGold).int32(12).int32(2000).int32(3).int32(4).int32(0));
    ASSERT_TRUE(pumpUntilLogged("reply 40553"));
    EXPECT_TRUE(stock->getPurchased());
    EXPECT_EQ(player->getGold(), 12);
    EXPECT_EQ(player->getItemCount(2000), 3);
    EXPECT_EQ(player->getGemMerchantRelation(), 4);
    purchase->release();
}

TEST_F(ProtocolRoundTripTest, ABlackjackStartGoesOutAndItsReplyInstallsTheGame)
{
    SampleGameData data;
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    player->release();

    auto* start = new ProtocolBlackjackStart();
    start->setTableIndex(2);
    start->retain();
    const LoopbackServer::Frame frame = send(start);
    EXPECT_EQ(frame.payload, expectedRequest(40051, Wire().i32(2)));
    // The same builders serve the socket test, with their bytes sent as the reply body: 30 chips,
    // game 21 and a flag of 1 for a new game.
    server.reply(frame.serial, Wire().add(itemCount(kChip, 30)).add(gameRecord(21, {4, 5})).i32(1).bytes());
    ASSERT_TRUE(pumpUntilLogged("reply 40051"));
    EXPECT_TRUE(start->isNewGame());
    ASSERT_NE(Blackjack::sharedBlackjack(), nullptr);
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 21);
    EXPECT_EQ(player->getItemCount(kChip), 30);
    // This test uses another fixture, whose teardown is not the one above that clears the game, so
    // it does that itself.
    Blackjack::setSharedBlackjack(nullptr);
    start->release();
}

}  // namespace
