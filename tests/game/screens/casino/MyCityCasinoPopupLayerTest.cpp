/*
 * Plays blackjack rounds at the casino's table popup against a scripted server and checks what is
 * dealt, sent and shown. A test sits down with a hand-written game record, taps a button, takes
 * the request with nextFrame, feeds a reply back with answer or refuse, and runs the clock until
 * the cards have settled. Requests have to be taken in the order they came, since nextFrame and
 * unseenFrames share one counter. Beside whole rounds it covers prices, refusals, cards outside
 * the deck, and served lists that lack the casino's entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/items/ItemCache.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MISprite.h"
#include "game/screens/casino/CasinoTestSupport.h"
#include "model/casino/Poker.h"
#include "screens/casino/CasinoStakes.h"
#include "screens/casino/PokerSprite.h"
#include "screens/shop/PurchasePopupLayer.h"

namespace {

using casino::card;
using casino::itemCount;

// The helpers take a getLastDealtCard() that is not null as the sign of a running deal. Their
// waits have a frame limit, so a deal that never ends fails the checks after it and does not hang
// the run.
class MyCityCasinoPopupLayerTest : public CasinoScreenTest
{
protected:
    // The dealer holds ten of spades and a hidden card, the player five of hearts and six of
    // clubs.
    MyCityCasinoPopupLayer* sitDownToTheUsualRound(int32_t wins = 0)
    {
        // The record carries only the dealer's open card; the hidden one gets its number from the
        // reply to a stand. The player starts at 5 + 6 = 11, so a third card cannot bust the hand.
        return sitDown(0, casino::game(77, 0, card(0, 10), {card(1, 5), card(2, 6)}, wins));
    }

    // Cards of both rows in the order they start moving ("d0", "p0", ...), until every card has
    // arrived and turned.
    std::vector<std::string> dealOrder(MyCityCasinoPopupLayer* table)
    {
        struct Seen
        {
            CCNode* sprite;
            float x;
            bool moved;
        };
        std::vector<std::string> order;
        std::vector<Seen> seen;
        // sitDown returns as soon as the dealer's row has a card, so this has to run straight
        // after it to see the first card set off. The limit of 600 frames is ten seconds.
        for (int frame = 0; frame < 600 && table->getLastDealtCard() != nullptr; ++frame) {
            // The dealer's row is looked at first, so two cards that set off in the same frame are
            // listed dealer first.
            for (int dealer = 1; dealer >= 0; --dealer) {
                CCArray* row = dealer ? table->getDealerSprites() : table->getPlayerSprites();
                for (unsigned int i = 0; i < row->count(); ++i) {
                    auto* sprite = static_cast<CCNode*>(row->objectAtIndex(i));
                    auto known = std::find_if(seen.begin(), seen.end(),
                                              [&](const Seen& s) { return s.sprite == sprite; });
                    // A card is noted with the x where it was first seen and named once, at the
                    // first frame with another x. The number is its place in the row: "d1" is the
                    // dealer's second card.
                    if (known == seen.end()) {
                        seen.push_back({sprite, sprite->getPositionX(), false});
                    } else if (!known->moved && sprite->getPositionX() != known->x) {
                        known->moved = true;
                        order.push_back((dealer ? "d" : "p") + std::to_string(i));
                    }
                }
            }
            tick(1.0 / 60);
        }
        return order;
    }

    static PokerSprite* cardAt(CCArray* row, unsigned int index)
    {
        return index < row->count() ? static_cast<PokerSprite*>(row->objectAtIndex(index)) : nullptr;
    }

    // Runs the clock until no card moves any more (at most ten seconds).
    void finishDeal(MyCityCasinoPopupLayer* table)
    {
        for (int i = 0; i < 300 && table->getLastDealtCard() != nullptr; ++i) tick(1.0 / 30);
        // Three more frames, for what the table does once the last card is done.
        runFor(0.1);
    }

    // Effects pile up in the facade from SetUp on, so a test that counts those of one action
    // clears the list first.
    static int effectsNamed(const std::vector<std::string>& effects, const std::string& name)
    {
        int count = 0;
        for (const std::string& effect : effects) count += effect == name ? 1 : 0;
        return count;
    }
};

TEST_F(MyCityCasinoPopupLayerTest, AWholeRoundIsDealtHitAndStoodUntilTheResultAfterTheLastTurn)
{
    MyCityCasinoPopupLayer* table = sitDownToTheUsualRound(2);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getTag(), 3900000);
    EXPECT_STREQ(table->getWinCountLabel()->getString(), "2");

    // Dealer, player, dealer (face down for good), player; the screen is blocked meanwhile.
    EXPECT_TRUE(blocked());
    EXPECT_EQ(dealOrder(table), (std::vector<std::string>{"d0", "p0", "d1", "p1"}));
    finishDeal(table);
    EXPECT_FALSE(blocked());
    EXPECT_TRUE(cardAt(table->getDealerSprites(), 0)->isFaceUp());
    EXPECT_FALSE(cardAt(table->getDealerSprites(), 1)->isFaceUp());
    EXPECT_TRUE(cardAt(table->getPlayerSprites(), 1)->isFaceUp());
    EXPECT_STREQ(table->getDealerValueLabel()->getString(), "10");
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "11");
    // Three flips for four cards, as the dealer's second stays face down.
    EXPECT_EQ(effectsNamed(facade->effects, "card_flip.mp3"), 3);
    writeScreenSnapshot("casino_table");
    // The actions in a row after the cheating cards all stand on the table, the last one too.
    CCSprite* panel = spriteOf(table, "bg_popup_16.png");
    ASSERT_NE(panel, nullptr);
    for (const char* key : {"blackjack_hit", "blackjack_cheat", "blackjack_stand"})
        EXPECT_LE(buttonOf(table, key)->boundingBox().getMaxX(), panel->boundingBox().getMaxX()) << key;

    // Pressed three times: one request for the third card, named by the hand's size.
    ButtonLabelTTF* hit = buttonOf(table, "blackjack_hit");
    for (int i = 0; i < 3; ++i) tapOn(hit);
    LoopbackServer::Frame request = nextFrame();
    EXPECT_EQ(request.payload, expectedRequest(40052, Wire().i64(77).i32(2)));
    // An ace: 11 + 1 makes 12, since counting it as 11 would bust the hand at 22.
    answer(request, card(3, 1));
    EXPECT_TRUE(blocked());
    ASSERT_EQ(table->getPlayerSprites()->count(), 3u);
    // Pressed while the card moves: nothing goes out.
    for (int i = 0; i < 3; ++i) {
        tapOn(hit);
        tick(1.0 / 30);
    }
    finishDeal(table);
    // Covers the two spare taps before the reply as well as the three during the move.
    EXPECT_EQ(unseenFrames(), 0u);
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "12");

    tapOn(hit);
    request = nextFrame();
    EXPECT_EQ(request.payload, expectedRequest(40052, Wire().i64(77).i32(3)));
    answer(request, card(0, 2));
    finishDeal(table);
    EXPECT_EQ(table->getPlayerSprites()->count(), 4u);
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "14");

    // Stand: the hidden card turns first, the dealer's two further cards follow, the result
    // popup only after the last has turned.
    tapOn(buttonOf(table, "blackjack_stand"));
    request = nextFrame();
    EXPECT_EQ(request.payload, expectedRequest(40053, Wire().i64(77)));
    facade->effects.clear();
    // Status 1, then the dealer's whole hand, open card included: 10 + 3 + 2 + 4 = 19. The player
    // stands at 14 and cheer_up.mp3 is expected all the same, so the outcome follows the status,
    // not the totals.
    answer(request,
           Wire().i32(1).add(casino::cards({card(0, 10), card(1, 3), card(2, 2), card(3, 4)})).i32(0));
    ASSERT_EQ(table->getDealerSprites()->count(), 4u);
    EXPECT_EQ(cardAt(table->getDealerSprites(), 1)->getPoker()->getNumber(), 3);
    // Long enough for the hidden card to turn while the further cards are still being dealt.
    runFor(0.45);
    EXPECT_TRUE(cardAt(table->getDealerSprites(), 1)->isFaceUp());
    EXPECT_EQ(popup<MyCityCasinoResultPopupLayer>(), nullptr);
    PokerSprite* last = cardAt(table->getDealerSprites(), 3);
    // Stepped by hand, as the extra frames of finishDeal would hide a late popup: the result must
    // be absent before each tick and open by the frame that ends the deal.
    for (int i = 0; i < 600 && table->getLastDealtCard() != nullptr; ++i) {
        EXPECT_EQ(popup<MyCityCasinoResultPopupLayer>(), nullptr);
        tick(1.0 / 60);
    }
    EXPECT_TRUE(last->isFaceUp());
    EXPECT_FALSE(blocked());
    EXPECT_STREQ(table->getDealerValueLabel()->getString(), "19");
    ASSERT_NE(popup<MyCityCasinoResultPopupLayer>(), nullptr);
    EXPECT_EQ(effectsNamed(facade->effects, "cheer_up.mp3"), 1);
}

TEST_F(MyCityCasinoPopupLayerTest, CheatingSwapsTheLastCardAtTheTablesPrice)
{
    // Table 1 at a streak of 2 costs 20 cheating cards: the third cost, 4, times 500 / 100, the
    // table's multiplier over the first one.
    useCasinoLists("100,500", "1,2,4");
    MyCityCasinoPopupLayer* table =
        sitDown(1, casino::game(31, 1, card(0, 9), {card(1, 5), card(2, 6), card(3, 12)}, 2));
    ASSERT_NE(table, nullptr);
    finishDeal(table);
    // The count takes its shadow with the first refresh.
    EXPECT_EQ(table->getCheatCountLabel()->getShadowLabel(), nullptr);
    giveItems(casino::kCheatingCard, 30);
    // giveItems writes to the player; the label follows with the screen's update.
    screen->updateByData();
    EXPECT_STREQ(table->getCheatCountLabel()->getString(), "30");
    EXPECT_NE(table->getCheatCountLabel()->getShadowLabel(), nullptr);

    tapOn(buttonOf(table, "blackjack_cheat"));
    EXPECT_TRUE(boxShows(MyCityCasinoPopupLayer::kCheatTag,
                         safeFormat(text("use_cheating_poker_prompt").c_str(), 20)));
    EXPECT_EQ(unseenFrames(), 0u);
    tapBoxButton(MyCityCasinoPopupLayer::kCheatTag);
    LoopbackServer::Frame request = nextFrame();
    EXPECT_EQ(request.payload, expectedRequest(40055, Wire().i64(31).i32(2)));
    // Emptied so that the refresh counted below comes from the reply.
    log.clear();
    // The reply gives the count left, 30 - 20 = 10, then the new card. It replaces the last one,
    // so the hand stays at three; the value reads 5 + 6 = 11 while the card moves and 15
    // afterwards.
    answer(request, itemCount(casino::kCheatingCard, 10).add(card(0, 4)));
    ASSERT_EQ(table->getPlayerSprites()->count(), 3u);
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "11");
    EXPECT_TRUE(blocked());
    EXPECT_GE(logged("refresh"), 1u);
    EXPECT_STREQ(table->getCheatCountLabel()->getString(), "10");
    finishDeal(table);
    EXPECT_EQ(cardAt(table->getPlayerSprites(), 2)->getPoker()->getNumber(), 4);
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "15");

    // A cancelled confirmation sends nothing.
    tapOn(buttonOf(table, "blackjack_cheat"));
    tapBoxButton(MyCityCasinoPopupLayer::kCheatTag, 1);
    pumpOnce();
    EXPECT_EQ(unseenFrames(), 0u);
}

// Each case spoils the price in its own way: a streak of 2 finds no third cost, the first
// multiplier, by which the table's is divided, is 0, or table 5 lies beyond the two multipliers.
TEST_F(MyCityCasinoPopupLayerTest, ACheatTheListsCannotPriceIsRefusedWithABox)
{
    // Multipliers, costs, win streak, table.
    const struct
    {
        const char* multipliers;
        const char* costs;
        int wins;
        int table;
    } cases[] = {
        {"1,2", "10,20", 2, 0},
        {"0,2", "10,20,40", 0, 1},
        {"1,2", "10,20,40", 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.multipliers) + " / " + c.costs);
        // The case before left its spoilt lists loaded, so usable ones come back for sitting down.
        // The case's own lists follow after the deal, which is early enough because the price is
        // worked out at the press.
        useCasinoLists("1,2", "1,2,4");
        // The tap goes to table 0 of the choice while the record may name another table; the price
        // goes by the record.
        MyCityCasinoPopupLayer* table =
            sitDown(0, casino::game(8, c.table, card(0, 9), {card(1, 5), card(2, 6)}, c.wins));
        ASSERT_NE(table, nullptr);
        finishDeal(table);
        useCasinoLists(c.multipliers, c.costs);
        tapOn(buttonOf(table, "blackjack_cheat"));
        EXPECT_TRUE(boxShows(BrennmarMainLayer::kNoAnswerTag, text("use_cheating_poker_forbidden")));
        EXPECT_TRUE(boxTexts(MyCityCasinoPopupLayer::kCheatTag).empty());
        removeMessageBoxes(screen);
        table->onCloseButton();
        untilLookedOver();
    }
}

TEST_F(MyCityCasinoPopupLayerTest, RefusedActionsShowTheirBoxesAndLeaveTheTable)
{
    MyCityCasinoPopupLayer* table = sitDownToTheUsualRound();
    ASSERT_NE(table, nullptr);
    finishDeal(table);
    ButtonLabelTTF* hit = buttonOf(table, "blackjack_hit");
    ButtonLabelTTF* cheat = buttonOf(table, "blackjack_cheat");

    // The text depends on the action as well as the error: 20014 shows one box for a hit and
    // another for a cheat.
    const struct
    {
        bool cheating;
        int32_t error;
        const char* key;
    } boxes[] = {
        {false, 20011, "blackjack_hit_bust"},
        {false, 20014, "blackjack_hit_no_more"},
        {true, 20014, "use_cheating_poker_forbidden"},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.key);
        if (c.cheating) {
            tapOn(cheat);
            tapBoxButton(MyCityCasinoPopupLayer::kCheatTag);
        } else {
            tapOn(hit);
        }
        refuse(nextFrame(), c.error);
        EXPECT_TRUE(boxShows(BrennmarMainLayer::kNoAnswerTag, text(c.key)));
        EXPECT_EQ(table->getPlayerSprites()->count(), 2u);
        EXPECT_FALSE(blocked());
        // A box left open could stand in for the one the next case expects.
        removeMessageBoxes(screen);
    }

    // No cheating card left: the count the server sends, then the way to the shop.
    tapOn(cheat);
    tapBoxButton(MyCityCasinoPopupLayer::kCheatTag);
    refuse(nextFrame(), 20013, itemCount(casino::kCheatingCard, 0));
    EXPECT_FALSE(boxTexts(BrennmarMainLayer::kOpenShopTag).empty());
    removeMessageBoxes(screen);

    // The round ended on the server: the table deals the round the reply brought.
    tapOn(hit);
    // This error reply carries a whole new round: game 78, a seven against 8 + 9 = 17. getBet()
    // returns the record's id, which tells this round from 77.
    refuse(nextFrame(), 20019,
           Wire().i32(1).add(casino::game(78, 0, card(3, 7), {card(0, 8), card(0, 9)})).i32(0));
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 78);
    EXPECT_TRUE(blocked());
    finishDeal(table);
    EXPECT_EQ(cardAt(table->getDealerSprites(), 0)->getPoker()->getNumber(), 7);
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "17");
}

TEST_F(MyCityCasinoPopupLayerTest, CardsOutsideTheDeckShowTheirBackAndTheRoundStillEnds)
{
    MyCityCasinoPopupLayer* table = sitDownToTheUsualRound();
    ASSERT_NE(table, nullptr);
    finishDeal(table);

    // A hit that brings no card of the deck: its back, no value, and the table goes on.
    tapOn(buttonOf(table, "blackjack_hit"));
    // Neither suit 9 nor number 20 is in the deck. The card must still arrive and end the deal, or
    // the screen would stay blocked; it adds nothing to the 11.
    answer(nextFrame(), card(9, 20));
    finishDeal(table);
    EXPECT_FALSE(blocked());
    PokerSprite* odd = cardAt(table->getPlayerSprites(), 2);
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->getBackSprite()->isVisible());
    EXPECT_FALSE(odd->getFrontSprite()->isVisible());
    EXPECT_EQ(odd->getNumberSprite(), nullptr);
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "11");

    // A stand with an unknown status and a dealer card numbered 0 ends as a draw, quietly.
    tapOn(buttonOf(table, "blackjack_stand"));
    facade->effects.clear();
    // The numbers 0 and 14 lie just outside 1 to 13, and the closing number of the other stand
    // reply is left out here.
    answer(nextFrame(), Wire().i32(7).add(casino::cards({card(0, 10), card(2, 0), card(1, 14)})));
    finishDeal(table);
    EXPECT_FALSE(blocked());
    EXPECT_TRUE(cardAt(table->getDealerSprites(), 1)->getBackSprite()->isVisible());
    EXPECT_TRUE(cardAt(table->getDealerSprites(), 2)->getBackSprite()->isVisible());
    MyCityCasinoResultPopupLayer* result = popup<MyCityCasinoResultPopupLayer>();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(spriteOf(result, "tag_draw.png"), nullptr);
    EXPECT_EQ(effectsNamed(facade->effects, "cheer_up.mp3") + effectsNamed(facade->effects, "whew.mp3"), 0);
}

TEST_F(MyCityCasinoPopupLayerTest, ThePlusOpensTheCheatingCardShopUnlessTheServedShopLacksIt)
{
    MyCityCasinoPopupLayer* table = sitDownToTheUsualRound();
    ASSERT_NE(table, nullptr);
    finishDeal(table);
    tapOn(plusOf(table));
    untilLookedOver();
    PurchasePopupLayer* shop = popup<PurchasePopupLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCurrentGroup(), Shop::sharedShop()->getShopGroup(5));
    shop->onCloseButton();
    untilLookedOver();

    // The update server's shop.xml may come without the cheating card group: the "+" opens nothing.
    serveEmptyShop();
    tapOn(plusOf(table));
    // Gives a popup time to turn up; checked at once, the lines below could pass too early.
    runFor(0.5);
    EXPECT_EQ(popup<PurchasePopupLayer>(), nullptr);
    EXPECT_EQ(popup<MyCityCasinoPopupLayer>(), table);
}

TEST_F(MyCityCasinoPopupLayerTest, AServedItemListWithoutTheCasinoItemsStillSetsTheTables)
{
    // The update server's items.xml may come without the chip and the cheating card: their icons
    // draw nothing, and the choice and the table are laid out and dealt all the same.
    std::string items = SampleBundle::sampleFile("items.xml");
    // Cuts each element from its start through the next "/>", whose two characters the + 2 takes
    // in. This relies on the items being self-closing.
    for (const char* id : {"<item id=\"100\"", "<item id=\"200\""}) {
        const size_t start = items.find(id);
        ASSERT_NE(start, std::string::npos) << id;
        items.erase(start, items.find("/>", start) + 2 - start);
    }
    data->bundle.download("items.xml", items);
    // The cache is filled from the cut list before sitting down, so the choice and the table are
    // both built without the two items.
    ItemCache::sharedItemCache()->unload();
    ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    // Without this check the rest could pass with the item still there.
    ASSERT_EQ(ItemCache::sharedItemCache()->getItem(CasinoStakes::kCheatingCardItem), nullptr);

    MyCityCasinoPopupLayer* table = sitDownToTheUsualRound();
    ASSERT_NE(table, nullptr);
    finishDeal(table);
    EXPECT_EQ(table->getPlayerSprites()->count(), 2u);
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "11");
    EXPECT_FALSE(blocked());
}

}  // namespace
