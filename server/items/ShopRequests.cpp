// The shop's requests: items bought with gold, today's purchase counts, lair attack times, and
// the gem merchant's offers. Real money buys nothing here: the local server has no store.
#include <algorithm>
#include <array>

#include "alliance/AllianceShop.h"
#include "army/LairTimes.h"
#include "items/ItemUse.h"
#include "items/ShopLedger.h"
#include "protocol/MessageIds.h"
#include "quests/QuestProgress.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr size_t kGemOfferCount = 6;
constexpr int64_t kGemOffersMillis = 6LL * 3600 * 1000;
constexpr int64_t kGemGoldPrice = 100;
constexpr int64_t kGemSilverPrice = 20000;
// 100 fills two of the five slots, so the full price has twice the slots of any one discount.
constexpr std::array<int32_t, 5> kGemDiscounts = {100, 100, 90, 70, 50};
constexpr int32_t kGemRefreshGold = 10;

// Sells one shop item for gold. The day's limit is checked first, then the gold, and nothing is
// charged until both have passed; the goods are then used at once or put in the bag. Offers priced
// in alliance loyalty leave for AllianceShop before any of this.
WireBytes purchase(RequestContext& c)
{
    const int32_t shopItem = c.in.int32();
    const int32_t useNow = c.in.int32();
    if (!c.in.ok()) return {};
    const ShopRules::Group* group = nullptr;
    const ShopRules::Offer* offer = c.service.shopRules().offer(shopItem, &group);
    // offer() sets group whenever it returns an offer, so group may be read once this check has
    // passed.
    if (offer == nullptr || (useNow != 0 && useNow != 1)) return errorPayload(MessageError::kUnknown, {});
    if (group->currency == "alliance_loyalty") return AllianceShop::purchase(c, *offer);
    // Real money is not taken here.
    if (group->currency != "gold") return errorPayload(MessageError::kPrerequisite, {});
    ServerPlayer& player = c.player();
    ShopLedger::turnDay(player.shop, c.now);
    // Makes an entry of zero on the first look at an item. The reference points into player, so
    // turnDay, which clears the map, has to come before it.
    int32_t& bought = player.shop.bought[shopItem];
    // A negative limit means no limit. With a limit of 3, counts of 0, 1 and 2 may buy and a count
    // of 3 is refused.
    if (offer->limitPerDay >= 0 && bought >= offer->limitPerDay) {
        WireFields held;
        ShopLedger::itemCount(held, player, offer->item);
        return errorPayload(MessageError::kVersion, held);
    }
    if (player.gold < offer->price) {
        WireFields lacking;
        ShopLedger::gold(lacking, player);
        return errorPayload(MessageError::kNotEnough, lacking.int32(0));
    }
    // The cast loses nothing: the price is no more than player.gold, which is itself 32 bits wide.
    player.gold -= static_cast<int32_t>(offer->price);
    const int32_t boughtToday = ++bought;
    WireFields w;
    ShopLedger::gold(w, player);
    w.int32(shopItem).int32(boughtToday);
    // Bought to be used: used at once, on a copy so that a use this server cannot make leaves
    // the items in the bag instead.
    const HeroRules::Item* item = useNow == 1 ? c.service.heroRules().item(offer->item) : nullptr;
    if (item != nullptr && offer->amount > 0) {
        // Copied after the payment and the raised count, so both survive when the copy replaces
        // player. When the use fails the copy is dropped with whatever it changed, and w has not
        // yet been given any of its notices.
        ServerPlayer after = player;
        ItemUse::Result use = ItemUse::apply(c.service, *item, offer->amount, c.now, after);
        if (use.done) {
            player = std::move(after);
            QuestProgress::count(player, QuestProgress::kUseItem, offer->amount);
            w.int32(use.notices).raw(use.noticeFields);
            return replyPayload(w);
        }
    }
    player.items.add(offer->item, offer->amount);
    // One notice follows; this number stands where the used-at-once reply puts its notice count.
    w.int32(1);
    ShopLedger::itemNotice(w, player, offer->item, offer->amount);
    return replyPayload(w);
}

// Answers with four numbers for each offer of the group, attached offers included: the item, how
// many are held, the shop item and how many were bought today.
WireBytes purchaseCounts(RequestContext& c)
{
    const int32_t type = c.in.int32();
    if (!c.in.ok()) return {};
    const ShopRules::Group* group = c.service.shopRules().group(type);
    if (group == nullptr) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    ShopLedger::turnDay(player.shop, c.now);
    WireFields w;
    w.int32(static_cast<int32_t>(group->offers.size()));
    for (const ShopRules::Offer& offer : group->offers) {
        ShopLedger::itemCount(w, player, offer.item);
        // Looked up with find, so that asking adds no empty entries to the player's purchases.
        const auto bought = player.shop.bought.find(offer.id);
        w.int32(offer.id).int32(bought != player.shop.bought.end() ? bought->second : 0);
    }
    return replyPayload(w);
}

// Sells one more lair attack time, at a price that follows how many were bought today.
WireBytes lairAttackTimes(RequestContext& c)
{
    const std::vector<int64_t>& costs = c.service.shopRules().lairTimesCosts();
    if (costs.empty()) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    ShopLedger::turnDay(player.shop, c.now);
    const auto bought = static_cast<size_t>(player.shop.lairTimesBought);
    // Past the end of the list the last cost stays: with costs of 10, 20 and 50, the fifth
    // purchase has bought at 4, takes index 2 and costs 50. An empty list was refused above, so
    // size() - 1 cannot wrap around.
    const int64_t price = costs[std::min(bought, costs.size() - 1)];
    WireFields w;
    if (player.gold < price) {
        ShopLedger::gold(w, player);
        return errorPayload(MessageError::kNotEnough, w);
    }
    player.gold -= static_cast<int32_t>(price);
    ++player.shop.lairTimesBought;
    LairTimes::add(player.map, c.now);
    ShopLedger::gold(w, player);
    w.int32(LairTimes::kProperty).int32(LairTimes::left(player.map, c.now));
    w.int32(player.shop.lairTimesBought);
    return replyPayload(w);
}

// The merchant's six offers, drawn from the bundle's gems.
void dealGemOffers(RequestContext& c, ServerShopPlayer& shop)
{
    const std::vector<int32_t>& gems = c.service.gemItems();
    shop.gemOffers.clear();
    shop.gemOffersEnd = c.now + kGemOffersMillis;
    // Without gems the list stays empty, which also keeps the modulo below from dividing by zero;
    // freshGemOffers then deals again at the next look.
    for (size_t i = 0; i < kGemOfferCount && !gems.empty(); ++i) {
        ServerShopPlayer::GemOffer offer;
        // Numbers run on from the last offer dealt, so a new set does not repeat the ids of the
        // one it replaces.
        offer.id = ++shop.lastGemOffer;
        offer.item = gems[c.service.draw() % gems.size()];
        offer.discount = kGemDiscounts[c.service.draw() % kGemDiscounts.size()];
        const bool gold = c.service.draw() % 2 == 0;
        offer.currency = gold ? ShopLedger::kGold : ShopLedger::kSilver;
        // Multiplied before dividing, so that whole numbers keep the discount: silver at 70 is
        // 20000 * 70 / 100 = 14000, gold at 90 is 90.
        offer.price = (gold ? kGemGoldPrice : kGemSilverPrice) * offer.discount / 100;
        shop.gemOffers.push_back(offer);
    }
}

// Deals again from the end time itself, the same moment at which gemPurchase starts to refuse the
// old offers.
void freshGemOffers(RequestContext& c, ServerShopPlayer& shop)
{
    if (shop.gemOffers.empty() || c.now >= shop.gemOffersEnd) dealGemOffers(c, shop);
}

void writeGemOffer(WireFields& out, const ServerShopPlayer::GemOffer& offer)
{
    out.int32(offer.id).int32(offer.bought).int32(offer.discount).int32(offer.currency).int64(offer.price);
    out.int32(offer.item);
}

void writeGemOffers(WireFields& out, const ServerShopPlayer& shop)
{
    out.int32(static_cast<int32_t>(shop.gemOffers.size()));
    for (const ServerShopPlayer::GemOffer& offer : shop.gemOffers) writeGemOffer(out, offer);
}

// Ten gold for the day's first refresh and ten more for each one after: with two made, 10 * (2 +
// 1) = 30. The count is widened before the addition so that it cannot overflow.
int64_t gemRefreshPrice(const ServerShopPlayer& shop)
{
    return kGemRefreshGold * (int64_t{shop.gemRefreshes} + 1);
}

// The relation, the next refresh's price, the time until the offers change and the offers.
void writeGemShop(WireFields& out, const ServerShopPlayer& shop, int64_t now)
{
    out.int32(shop.gemRelation).int32(static_cast<int32_t>(gemRefreshPrice(shop)));
    out.int64(std::max<int64_t>(0, shop.gemOffersEnd - now));
    writeGemOffers(out, shop);
}

WireBytes gemShop(RequestContext& c)
{
    ServerPlayer& player = c.player();
    // Comes before the price is written, as the price depends on the day's refresh count.
    ShopLedger::turnDay(player.shop, c.now);
    freshGemOffers(c, player.shop);
    WireFields w;
    ShopLedger::gold(w, player);
    writeGemShop(w, player.shop, c.now);
    return replyPayload(w);
}

// The two records differ in length, gold being sent in 32 bits and silver in 64. Whatever is not
// gold is written as silver, which fits because dealGemOffers picks between these two alone.
void writeCurrency(WireFields& out, const ServerPlayer& player, int32_t currency)
{
    if (currency == ShopLedger::kGold) ShopLedger::gold(out, player);
    else out.int32(ShopLedger::kSilver).int64(player.silver);
}

// Buys an offer by its place in the list, not by its id. A refusal for a sold or unaffordable
// offer carries the balance, the held count, the relation and the offer as they stand.
WireBytes gemPurchase(RequestContext& c)
{
    const int32_t index = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    ServerShopPlayer& shop = player.shop;
    // Offers past their end are refused, not dealt anew; gemShop and gemRefresh bring the next
    // ones.
    if (index < 0 || static_cast<size_t>(index) >= shop.gemOffers.size() || c.now >= shop.gemOffersEnd)
        return errorPayload(MessageError::kUnknown, {});
    ServerShopPlayer::GemOffer& offer = shop.gemOffers[static_cast<size_t>(index)];
    const bool gold = offer.currency == ShopLedger::kGold;
    const bool affordable = gold ? player.gold >= offer.price : player.silver >= offer.price;
    if (offer.bought != 0 || !affordable) {
        WireFields w;
        writeCurrency(w, player, offer.currency);
        ShopLedger::itemCount(w, player, offer.item);
        w.int32(shop.gemRelation);
        writeGemOffer(w, offer);
        // An offer already sold is reported as such even when the player could not pay for it
        // either.
        return errorPayload(offer.bought != 0 ? MessageError::kAlreadyDone : MessageError::kNotEnough, w);
    }
    if (gold) player.gold -= static_cast<int32_t>(offer.price);
    else player.silver -= offer.price;
    player.items.add(offer.item, 1);
    offer.bought = 1;
    // One point per purchase up to the maximum. A maximum absent from the game data is read as 0,
    // which holds the relation at 0.
    shop.gemRelation = std::min(shop.gemRelation + 1, c.service.shopRules().gemRelationMax());
    WireFields w;
    writeCurrency(w, player, offer.currency);
    ShopLedger::itemCount(w, player, offer.item);
    w.int32(shop.gemRelation);
    // Once all six are sold the merchant brings new ones.
    const bool soldOut = std::all_of(shop.gemOffers.begin(), shop.gemOffers.end(),
                                     [](const ServerShopPlayer::GemOffer& o) { return o.bought != 0; });
    w.int32(soldOut ? 1 : 0);
    if (soldOut) {
        // Dealing clears the list that offer refers into, so whatever the reply needs from offer
        // has to be written before this.
        dealGemOffers(c, shop);
        writeGemOffers(w, shop);
    }
    QuestProgress::count(player, QuestProgress::kBuyGem, 1);
    return replyPayload(w);
}

// Replaces the offers for gold even while the old ones still have time to run, and restarts their
// six hours.
WireBytes gemRefresh(RequestContext& c)
{
    ServerPlayer& player = c.player();
    ServerShopPlayer& shop = player.shop;
    // Has to precede the price, or the first refresh of a new day would be charged at the previous
    // day's height.
    ShopLedger::turnDay(shop, c.now);
    const int64_t price = gemRefreshPrice(shop);
    WireFields w;
    if (player.gold < price) {
        ShopLedger::gold(w, player);
        return errorPayload(MessageError::kNotEnough, w);
    }
    player.gold -= static_cast<int32_t>(price);
    // Raised before writeGemShop, so the reply quotes the next price: after the first refresh,
    // paid with 10, it says 20.
    ++shop.gemRefreshes;
    dealGemOffers(c, shop);
    ShopLedger::gold(w, player);
    w.int32(ShopLedger::kHonor).int32(0);  // nobody earns honor here
    writeGemShop(w, shop, c.now);
    return replyPayload(w);
}

}  // namespace

// The handlers above are local to this unit and are reached through the table filled here.
void addShopRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kPurchase, purchase, Access::Player, true);
    table.add(MessageId::kQueryPurchase, purchaseCounts, Access::Player, true);
    table.add(MessageId::kLairAttackTimesBuys, lairAttackTimes, Access::Player, true);
    table.add(MessageId::kGemShopQuery, gemShop, Access::Player, true);
    table.add(MessageId::kGemShopPurchase, gemPurchase, Access::Player, true);
    table.add(MessageId::kGemShopRefresh, gemRefresh, Access::Player, true);
}
