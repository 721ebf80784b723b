// The casino: blackjack rounds dealt from a deck shuffled with the server's seeded draws, staked
// and paid in chips, and the chips the casino produces over time.
#include <algorithm>

#include "army/MarchRules.h"
#include "city/ServerWonder.h"
#include "items/ShopLedger.h"
#include "protocol/MessageIds.h"
#include "quests/QuestProgress.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "service/ServerDay.h"
#include "wire/WireFields.h"

namespace {

using Card = ServerShopPlayer::Card;
using Round = ServerShopPlayer::Round;

constexpr int32_t kPlaying = 0;
constexpr int32_t kWon = 1;
constexpr int32_t kDrawn = 2;
constexpr int32_t kLost = 3;
constexpr size_t kMostCards = 5;
constexpr int32_t kDealerStands = 17;
constexpr int32_t kItemReward = 2;
constexpr int32_t kChipProductionEffect = 51;
constexpr int64_t kHourMillis = 3600000;
// The special offer holds ten casinos' worth of chips.
constexpr int64_t kSpecialOfferCapacities = 10;
// The answer to a hit on a hand already over 21.
constexpr int32_t kBust = 20011;

int32_t handValue(const std::vector<Card>& cards)
{
    int32_t sum = 0;
    int32_t aces = 0;
    for (const Card& card : cards) {
        if (card.number == 1) ++aces;
        sum += card.number == 1 ? 11 : std::min(card.number, 10);
    }
    for (; sum > 21 && aces > 0; --aces) sum -= 10;
    return sum;
}

void writeCard(WireFields& out, const Card& card)
{
    out.int32(card.suit).int32(card.number);
}

void writeCards(WireFields& out, const std::vector<Card>& cards)
{
    out.int32(static_cast<int32_t>(cards.size()));
    for (const Card& card : cards) writeCard(out, card);
}

// A won round pays its stake back with one more stake per win in the streak.
int64_t prizeOf(const ShopRules& rules, const Round& round)
{
    return rules.blackjackMultipliers()[static_cast<size_t>(round.table)] * (2 + round.wins);
}

// The round as the client keeps it: the dealer's second card stays hidden.
void writeRound(WireFields& out, const ShopRules& rules, const Round& round)
{
    out.int64(round.id).int32(round.table);
    writeCard(out, round.dealer.front());
    writeCards(out, round.hand);
    out.int32(round.wins);
    out.int32(kItemReward).int32(ShopLedger::kChips).int32(static_cast<int32_t>(prizeOf(rules, round)));
}

Card deal(Round& round)
{
    const Card card = round.deck.back();
    round.deck.pop_back();
    return card;
}

// A fresh deck shuffled with the service's draws; two cards each.
Round newRound(RequestContext& c, ServerShopPlayer& shop, int32_t table, int32_t wins)
{
    Round round;
    round.id = ++shop.lastRound;
    round.table = table;
    round.wins = wins;
    for (int32_t suit = 0; suit < 4; ++suit) {
        for (int32_t number = 1; number <= 13; ++number) round.deck.push_back({suit, number});
    }
    for (size_t i = round.deck.size() - 1; i > 0; --i) std::swap(round.deck[i], round.deck[c.service.draw() % (i + 1)]);
    round.dealer.push_back(deal(round));
    round.hand.push_back(deal(round));
    round.dealer.push_back(deal(round));
    round.hand.push_back(deal(round));
    return round;
}

bool running(const ServerShopPlayer& shop)
{
    return shop.round.has_value() && shop.round->status == kPlaying;
}

// A kept round that the bundle's tables no longer fit, or that lost its cards, is dropped.
ServerShopPlayer& casinoOf(RequestContext& c)
{
    ServerShopPlayer& shop = c.player().shop;
    const size_t tables = c.service.shopRules().blackjackMultipliers().size();
    if (shop.round.has_value() &&
        (shop.round->table < 0 || static_cast<size_t>(shop.round->table) >= tables || shop.round->dealer.empty() ||
         shop.round->hand.empty()))
        shop.round.reset();
    return shop;
}

// The answer to an action on a round that is no longer the one in play: the running round, when
// there is one, for the client to show instead.
WireBytes roundOver(RequestContext& c, int32_t itemCount = -1)
{
    const ServerPlayer& player = c.player();
    WireFields w;
    w.int32(running(player.shop) ? 1 : 0);
    if (running(player.shop)) writeRound(w, c.service.shopRules(), *player.shop.round);
    if (itemCount >= 0) ShopLedger::itemCount(w, player, itemCount);
    else w.int32(0);  // no notices
    return errorPayload(MessageError::kAlreadyDone, w);
}

// Stakes the table's chips on a new round; the failure reply when they are lacking.
WireBytes stake(RequestContext& c, int32_t table, int32_t wins)
{
    ServerPlayer& player = c.player();
    const int64_t bet = c.service.shopRules().blackjackMultipliers()[static_cast<size_t>(table)];
    if (!player.items.take(ShopLedger::kChips, bet)) {
        WireFields w;
        ShopLedger::itemCount(w, player, ShopLedger::kChips);
        return errorPayload(MessageError::kNotEnough, w);
    }
    player.shop.round = newRound(c, player.shop, table, wins);
    return {};
}

WireBytes start(RequestContext& c)
{
    const int32_t table = c.in.int32();
    if (!c.in.ok()) return {};
    const ShopRules& rules = c.service.shopRules();
    if (table < 0 || static_cast<size_t>(table) >= rules.blackjackMultipliers().size())
        return errorPayload(MessageError::kUnknown, {});
    // Every table is open: the higher ones would want a VIP level, which nothing here can raise.
    ServerPlayer& player = c.player();
    const bool resumed = running(casinoOf(c));
    if (!resumed) {
        WireBytes refused = stake(c, table, 0);
        if (!refused.empty()) return refused;
        QuestProgress::count(player, QuestProgress::kPlayBlackjack, 1);
    }
    WireFields w;
    ShopLedger::itemCount(w, player, ShopLedger::kChips);
    writeRound(w, rules, *player.shop.round);
    w.int32(resumed ? 0 : 1);
    return replyPayload(w);
}

WireBytes hit(RequestContext& c)
{
    const int64_t id = c.in.int64();
    const int32_t index = c.in.int32();
    if (!c.in.ok()) return {};
    ServerShopPlayer& shop = casinoOf(c);
    if (!running(shop) || shop.round->id != id) return roundOver(c);
    Round& round = *shop.round;
    // A repeated request gets the card it was given before.
    if (index >= 0 && static_cast<size_t>(index) < round.hand.size()) {
        WireFields w;
        writeCard(w, round.hand[static_cast<size_t>(index)]);
        return replyPayload(w);
    }
    if (static_cast<size_t>(index) != round.hand.size()) return errorPayload(MessageError::kUnknown, {});
    if (handValue(round.hand) > 21) return errorPayload(kBust, {});
    if (round.hand.size() >= kMostCards || handValue(round.hand) == 21 || round.deck.empty())
        return errorPayload(MessageError::kVersion, {});
    round.hand.push_back(deal(round));
    WireFields w;
    writeCard(w, round.hand.back());
    return replyPayload(w);
}

WireBytes stand(RequestContext& c)
{
    const int64_t id = c.in.int64();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    if (!running(casinoOf(c)) || player.shop.round->id != id) return roundOver(c);
    Round& round = *player.shop.round;
    const int32_t own = handValue(round.hand);
    if (own <= 21) {
        while (handValue(round.dealer) < kDealerStands && !round.deck.empty()) round.dealer.push_back(deal(round));
    }
    const int32_t dealer = handValue(round.dealer);
    round.status = own > 21 ? kLost : dealer > 21 || own > dealer ? kWon : own == dealer ? kDrawn : kLost;
    WireFields w;
    w.int32(round.status);
    writeCards(w, round.dealer);
    if (round.status == kWon) {
        const int64_t prize = prizeOf(c.service.shopRules(), round);
        player.items.add(ShopLedger::kChips, prize);
        w.int32(1);
        ShopLedger::itemNotice(w, player, ShopLedger::kChips, prize);
    }
    return replyPayload(w);
}

// Deals the next round at the last round's table, the streak kept after a win and a draw.
WireBytes resume(RequestContext& c)
{
    ServerPlayer& player = c.player();
    ServerShopPlayer& shop = casinoOf(c);
    if (shop.round.has_value() && !running(shop)) {
        const Round& last = *shop.round;
        const int32_t wins = last.status == kWon ? last.wins + 1 : last.status == kDrawn ? last.wins : 0;
        WireBytes refused = stake(c, last.table, wins);
        if (!refused.empty()) return refused;
    }
    WireFields w;
    w.int32(shop.round.has_value() ? 1 : 0);
    if (shop.round.has_value()) writeRound(w, c.service.shopRules(), *shop.round);
    ShopLedger::itemCount(w, player, ShopLedger::kChips);
    return replyPayload(w);
}

// Swaps the last card for the one of the deck that brings the hand nearest to 21.
WireBytes cheat(RequestContext& c)
{
    const int64_t id = c.in.int64();
    const int32_t last = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    ServerShopPlayer& shop = casinoOf(c);
    if (!running(shop) || shop.round->id != id) return roundOver(c, ShopLedger::kCheatCards);
    Round& round = *shop.round;
    if (static_cast<size_t>(last) + 1 != round.hand.size() || round.deck.empty())
        return errorPayload(MessageError::kUnknown, {});
    const ShopRules& rules = c.service.shopRules();
    const std::vector<int64_t>& costs = rules.cheatCosts();
    // The price list ends where cheating stops.
    if (static_cast<size_t>(round.wins) >= costs.size()) return errorPayload(MessageError::kVersion, {});
    const std::vector<int64_t>& multipliers = rules.blackjackMultipliers();
    const int64_t price = costs[static_cast<size_t>(round.wins)] * multipliers[static_cast<size_t>(round.table)] / multipliers[0];
    if (!player.items.take(ShopLedger::kCheatCards, price)) {
        WireFields w;
        ShopLedger::itemCount(w, player, ShopLedger::kCheatCards);
        return errorPayload(MessageError::kNotEnough, w);
    }
    size_t best = 0;
    int32_t bestValue = -1;
    for (size_t i = 0; i < round.deck.size(); ++i) {
        round.hand.back() = round.deck[i];
        const int32_t value = handValue(round.hand);
        if (value <= 21 && value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    round.hand.back() = round.deck[best];
    round.deck.erase(round.deck.begin() + static_cast<std::ptrdiff_t>(best));
    WireFields w;
    ShopLedger::itemCount(w, player, ShopLedger::kCheatCards);
    writeCard(w, round.hand.back());
    return replyPayload(w);
}

// The chips produced since the clock last started, as the casino screen counts them: the hourly
// rate raised by the player's "casino_chip_production" total, capped at the casino's capacity.
int64_t producedChips(const ShopRules& rules, const ServerShopPlayer& shop, int32_t bonus, int64_t now)
{
    if (shop.chipStamp <= 0 || now <= shop.chipStamp) return 0;
    const __int128 produced = static_cast<__int128>(rules.chipsPerHour()) * (now - shop.chipStamp) *
                              (1000 + int64_t{bonus}) / (kHourMillis * 1000);
    return static_cast<int64_t>(std::clamp<__int128>(produced, 0, rules.chipCapacity()));
}

WireBytes claimChips(RequestContext& c)
{
    ServerPlayer& player = c.player();
    ServerShopPlayer& shop = player.shop;
    const int32_t bonus = c.service.marchRules().effectTotal(player, c.service.shopRules(),
                                                             c.service.wonder().titleOf(player.id),
                                                             "casino_chip_production", kChipProductionEffect, c.now);
    const int64_t chips = producedChips(c.service.shopRules(), shop, bonus, c.now);
    if (shop.chipStamp <= 0) shop.chipStamp = c.now;
    if (chips < 1) return errorPayload(MessageError::kNotEnough, {});
    player.items.add(ShopLedger::kChips, chips);
    shop.chipStamp = c.now;
    // The day's first claim brings the special offer, open until it is taken.
    if (shop.specialOffer == 0 && ServerDay::isLater(c.now, player.settings.lastSpecialDay))
        shop.specialOffer = c.service.shopRules().chipCapacity() * kSpecialOfferCapacities;
    WireFields w;
    w.int32(1).int32(kItemReward).int32(ShopLedger::kChips).int32(static_cast<int32_t>(chips));
    w.int32(1);
    ShopLedger::itemNotice(w, player, ShopLedger::kChips, chips);
    if (shop.specialOffer > 0) {
        w.int32(1).int32(kItemReward).int32(ShopLedger::kChips);
        w.int32(static_cast<int32_t>(std::min<int64_t>(shop.specialOffer, INT32_MAX)));
    } else {
        w.int32(0);
    }
    return replyPayload(w);
}

}  // namespace

void addCasinoRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kBlackjackStart, start, Access::Player, true);
    table.add(MessageId::kBlackjackHit, hit, Access::Player, true);
    table.add(MessageId::kBlackjackStand, stand, Access::Player, true);
    table.add(MessageId::kBlackjackResume, resume, Access::Player, true);
    table.add(MessageId::kBlackjackCheat, cheat, Access::Player, true);
    table.add(MessageId::kClaimOnlineReward, claimChips, Access::Player, true);
}
