// Cancelling and speeding up the player's orders, free near their end or with speed-up items,
// and his marches with march items.
#include <algorithm>

#include "account/PlayerRecordWriter.h"
#include "army/ServerMarches.h"
#include "city/ServerCosts.h"
#include "items/ShopLedger.h"
#include "orders/ServerOrders.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kNoShopItem = -1;
// The speed-up popup's refusals: the item does not speed up this order as it stands, and the
// order's time is over.
constexpr int32_t kCannotApply = 20010;
constexpr int32_t kOrderOver = MessageError::kAlreadyDone;
constexpr int32_t kBuildingOrder = 0;
constexpr int32_t kResearchOrder = 1;
constexpr int32_t kTrainingOrder = 2;
// A cancelled order gives back half of what it cost: the rest is lost, as the cancel prompt warns.
constexpr int64_t kRefundPerMille = 500;

// What starting the order cost, and how many times over; null when the rules know no cost of it.
const BuildingRules::Level* costOf(RequestContext& c, const ServerPlayer::Order& order, int64_t& times)
{
    times = 1;
    switch (order.type) {
        case kBuildingOrder:
            return c.service.rules().level(order.building, order.level);
        case kResearchOrder:
            return c.service.researchRules().level(order.building, order.level);
        case kTrainingOrder: {
            const TroopRules::Troop* troop = c.service.troopRules().troop(order.building);
            times = order.level;
            return troop != nullptr ? &troop->cost : nullptr;
        }
        default:
            return nullptr;
    }
}

WireBytes cancel(RequestContext& c)
{
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    const auto order = std::find_if(player.orders.begin(), player.orders.end(),
                                    [id](const ServerPlayer::Order& o) { return o.id == id; });
    if (order == player.orders.end()) return errorPayload(MessageError::kMissing, {});
    int64_t times = 1;
    const BuildingRules::Level* cost = costOf(c, *order, times);
    player.orders.erase(order);
    // The reply carries nothing: what comes back is told by the notices, as other gains are.
    if (cost != nullptr) {
        const WireFields notices = ServerCosts::giveBack(player, *cost, times, kRefundPerMille);
        if (notices.bytes().size() > 4) player.pushes.push_back(pushPayload(MessageId::kNotifyNoticeGroup, notices));
    }
    return replyPayload({});
}

// The speed-up item of a gold offer of the shop: the player's own when he holds one, else bought
// with gold and used at once (the rest of the amount bought stays in the bag). The refusal with
// the item's count and the gold when he can do neither; empty when the item is used.
WireBytes takeItem(RequestContext& c, const ShopRules::Offer& offer, int32_t shopItem)
{
    ServerPlayer& player = c.player();
    ShopLedger::turnDay(player.shop, c.now);
    int32_t& bought = player.shop.bought[shopItem];
    if (player.items.take(offer.item, 1)) return {};
    if (player.gold < offer.price || (offer.limitPerDay >= 0 && bought >= offer.limitPerDay)) {
        WireFields lacking;
        ShopLedger::itemCount(lacking, player, offer.item);
        ShopLedger::gold(lacking, player);
        return errorPayload(MessageError::kNotEnough, lacking);
    }
    player.gold -= static_cast<int32_t>(offer.price);
    player.items.add(offer.item, offer.amount - 1);
    ++bought;
    return {};
}

// What a reply tells of the item used: its count, the offer's purchases today and the gold.
WireFields itemUsed(ServerPlayer& player, const ShopRules::Offer& offer, int32_t shopItem)
{
    WireFields w;
    ShopLedger::itemCount(w, player, offer.item);
    w.int32(shopItem).int32(player.shop.bought[shopItem]);
    ShopLedger::gold(w, player);
    return w;
}

// The shop's gold offer of the item; null for any other.
const ShopRules::Offer* goldOffer(RequestContext& c, int32_t shopItem)
{
    const ShopRules::Group* group = nullptr;
    const ShopRules::Offer* offer = c.service.shopRules().offer(shopItem, &group);
    return offer != nullptr && group->currency == "gold" ? offer : nullptr;
}

// One speed-up item off the order: one the player holds, else one bought with gold.
WireBytes speedUpWithItem(RequestContext& c, ServerPlayer::Order& order, int32_t shopItem)
{
    const ShopRules& rules = c.service.shopRules();
    const ShopRules::Offer* offer = goldOffer(c, shopItem);
    if (offer == nullptr || rules.speedUp(offer->item) <= 0) return errorPayload(MessageError::kUnknown, {});
    const WireBytes lacking = takeItem(c, *offer, shopItem);
    if (!lacking.empty()) return lacking;
    // The loop completes an order that has ended and pushes it right after this reply.
    order.end = std::max(c.now, order.end - rules.speedUp(offer->item));
    WireFields w = itemUsed(c.player(), *offer, shopItem);
    PlayerRecordWriter::writeOrder(w, order, c.now);
    return replyPayload(w);
}

ServerMapPlayer::March* marchOf(ServerPlayer& player, int32_t id)
{
    for (ServerMapPlayer::March& march : player.map.marches) {
        if (march.id == id) return &march;
    }
    return nullptr;
}

// `ms` at a pace faster by `param` thousandths.
int64_t faster(int64_t ms, int32_t param)
{
    return static_cast<int64_t>(static_cast<long double>(ms) * 1000 / (1000 + int64_t{param}));
}

// An item on a march on its way out or home: the March Horn walks the rest of the way faster,
// from where the army is; the Recall Order has it home at once from its way back.
WireBytes speedUpMarch(RequestContext& c, ServerMapPlayer::March& march, int32_t shopItem)
{
    ServerPlayer& player = c.player();
    const ShopRules::Offer* offer = shopItem != kNoShopItem ? goldOffer(c, shopItem) : nullptr;
    if (shopItem != kNoShopItem && offer == nullptr) return errorPayload(MessageError::kUnknown, {});
    const int64_t now = c.now;
    const bool rallying = march.stage < 2 && now < march.start + march.rally;
    const bool out = march.stage < 2 && !rallying && now < march.arrival();
    const bool staying = march.stage >= 2 && now < march.stayEnd();
    const bool home = march.stage >= 2 && !staying && now < march.end();
    // Its walk is over: the loop tells it on its next pass.
    if (!rallying && !out && !staying && !home) return errorPayload(kOrderOver, {});
    const ShopRules::MarchItem item =
        offer != nullptr ? c.service.shopRules().marchItem(offer->item) : ShopRules::MarchItem{};
    const bool fits = (item.kind == ShopRules::MarchItem::kFaster && (out || home)) ||
                      (item.kind == ShopRules::MarchItem::kRecall && home);
    if (offer == nullptr || !fits) return errorPayload(kCannotApply, {});
    const WireBytes lacking = takeItem(c, *offer, shopItem);
    if (!lacking.empty()) return lacking;
    // The leg takes the shorter time as a whole and the army keeps its place on it: the march's
    // start moves so that the leg ends once the rest of the way is walked at the new pace.
    if (item.kind == ShopRules::MarchItem::kRecall) {
        march.back -= march.end() - now;
    } else if (out) {
        const int64_t left = faster(march.arrival() - now, item.param);
        march.move = faster(march.move, item.param);
        march.start = now + left - march.rally - march.move;
    } else {
        const int64_t left = faster(march.end() - now, item.param);
        march.back = faster(march.back, item.param);
        march.start = now + left - march.rally - march.move - march.stay - march.back;
    }
    const ServerWorldMap& map = c.service.worldMap();
    // Due now, the loop's push of its arrival or homecoming tells the other sessions instead.
    const int64_t due = out ? march.arrival() : march.end();
    if (due > now) player.pushes.push_back(ServerMarches::changePush(player, march, map, c.service.players(), now));
    WireFields w = itemUsed(player, *offer, shopItem);
    ServerMarches::writeRecord(w, player, march, map, c.service.players(), now);
    return replyPayload(w);
}

WireBytes speedUp(RequestContext& c)
{
    const int32_t id = c.in.int32();
    const int32_t shopItem = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    ServerPlayer::Order* order = ServerOrders::find(player, id);
    if (order == nullptr) {
        ServerMapPlayer::March* march = marchOf(player, id);
        if (march == nullptr) return errorPayload(MessageError::kMissing, {});
        return speedUpMarch(c, *march, shopItem);
    }
    if (shopItem != kNoShopItem) return speedUpWithItem(c, *order, shopItem);
    WireFields record;
    // Only buildings and researches finish free; traps never do. Not free yet: the client's clock
    // ran ahead. Either way it takes the order's true time.
    const bool freeKind = order->type == kBuildingOrder || order->type == kResearchOrder;
    if (!freeKind || order->end - c.now > c.service.freeSpeedUpMillis()) {
        PlayerRecordWriter::writeOrder(record, *order, c.now, player.allianceHelp.isAsked(order->id));
        return errorPayload(MessageError::kVersion, record);
    }
    // Ends now; the loop completes it and pushes the completion right after this reply.
    order->end = c.now;
    PlayerRecordWriter::writeOrder(record, *order, c.now, player.allianceHelp.isAsked(order->id));
    return replyPayload(record);
}

}  // namespace

void addOrderRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kPendingOrderCancel, cancel, Access::Player, true);
    table.add(MessageId::kPendingOrderSpeedUp, speedUp, Access::Player, true);
}
