// Cancelling and speeding up the player's orders, free near their end or with speed-up items.
#include <algorithm>

#include "account/PlayerRecordWriter.h"
#include "items/ShopLedger.h"
#include "orders/ServerOrders.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kNoShopItem = -1;

WireBytes cancel(RequestContext& c)
{
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    const auto order = std::find_if(player.orders.begin(), player.orders.end(),
                                    [id](const ServerPlayer::Order& o) { return o.id == id; });
    if (order == player.orders.end()) return errorPayload(MessageError::kMissing, {});
    // The reply tells the client of no resources, so none are given back.
    player.orders.erase(order);
    return replyPayload({});
}

// One speed-up item off the order: one the player holds, else one bought with gold.
WireBytes speedUpWithItem(RequestContext& c, ServerPlayer::Order& order, int32_t shopItem)
{
    ServerPlayer& player = c.player();
    const ShopRules& rules = c.service.shopRules();
    const ShopRules::Group* group = nullptr;
    const ShopRules::Offer* offer = rules.offer(shopItem, &group);
    if (offer == nullptr || group->currency != "gold" || rules.speedUp(offer->item) <= 0)
        return errorPayload(MessageError::kUnknown, {});
    ShopLedger::turnDay(player.shop, c.now);
    int32_t& bought = player.shop.bought[shopItem];
    if (!player.items.take(offer->item, 1)) {
        if (player.gold < offer->price || (offer->limitPerDay >= 0 && bought >= offer->limitPerDay)) {
            WireFields lacking;
            ShopLedger::itemCount(lacking, player, offer->item);
            ShopLedger::gold(lacking, player);
            return errorPayload(MessageError::kNotEnough, lacking);
        }
        // Bought and used at once: the rest of the amount bought stays in the bag.
        player.gold -= static_cast<int32_t>(offer->price);
        player.items.add(offer->item, offer->amount - 1);
        ++bought;
    }
    // The loop completes an order that has ended and pushes it right after this reply.
    order.end = std::max(c.now, order.end - rules.speedUp(offer->item));
    WireFields w;
    ShopLedger::itemCount(w, player, offer->item);
    w.int32(shopItem).int32(bought);
    ShopLedger::gold(w, player);
    PlayerRecordWriter::writeOrder(w, order, c.now);
    return replyPayload(w);
}

WireBytes speedUp(RequestContext& c)
{
    const int32_t id = c.in.int32();
    const int32_t shopItem = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    ServerPlayer::Order* order = ServerOrders::find(player, id);
    if (order == nullptr) return errorPayload(MessageError::kMissing, {});
    if (shopItem != kNoShopItem) return speedUpWithItem(c, *order, shopItem);
    WireFields record;
    if (order->end - c.now > c.service.freeSpeedUpMillis()) {
        // Not free yet: the client's clock ran ahead; it takes the order's true time.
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
