// Cancelling and speeding up the player's orders.
#include <algorithm>

#include "GameService.h"
#include "PayloadReader.h"
#include "PlayerRecordWriter.h"
#include "RequestTable.h"
#include "ServerOrders.h"
#include "protocol/MessageIds.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kOrderGold = 800000;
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

WireBytes speedUp(RequestContext& c)
{
    const int32_t id = c.in.int32();
    const int32_t shopItem = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    ServerPlayer::Order* order = ServerOrders::find(player, id);
    if (order == nullptr) return errorPayload(MessageError::kMissing, {});
    if (shopItem != kNoShopItem) {
        // Nobody holds speed-up items yet: the item is lacking.
        return errorPayload(MessageError::kNotEnough,
                            WireFields().int32(shopItem).int32(0).int32(kOrderGold).int32(player.gold));
    }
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
