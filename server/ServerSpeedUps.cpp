/*
 * Spends one held speed-up item on an order and answers with the item's remaining count, the gold
 * and the changed order.
 */
#include "ServerSpeedUps.h"

#include <algorithm>

#include "GameService.h"
#include "GoldPropertyUpdate.h"
#include "PlayerRecordWriter.h"
#include "protocol/MessageIds.h"
#include "wire/WireFields.h"

WireBytes ServerSpeedUps::useOn(const GameService& service, ServerPlayer& player, ServerPlayer::Order& order,
                                int32_t shopItem, int64_t now)
{
    const HeroRules& rules = service.heroRules();
    const HeroRules::Offer* offer = rules.offer(shopItem);
    const HeroRules::Item* item = offer != nullptr ? rules.item(offer->item) : nullptr;
    if (item == nullptr || item->type != "time" || item->duration <= 0) return errorPayload(MessageError::kUnknown, {});
    // Taken before the order is touched, so a player without the item keeps the old end.
    if (!player.items.take(item->id, 1)) {
        return errorPayload(MessageError::kNotEnough,
                            WireFields().int32(item->id).int32(0).raw(goldPropertyUpdate(player.gold)));
    }
    // With now 1000 and duration 500, end 1800 becomes 1300, while end 1400 becomes 1000, which
    // ServerOrders::complete() counts as ended.
    order.end = order.end - now > item->duration ? order.end - item->duration : now;
    // The reply's count field is 32 bits wide, so larger counts are capped.
    const int64_t left = std::min<int64_t>(player.items.count(item->id), INT32_MAX);
    WireFields w;
    w.int32(item->id).int32(static_cast<int32_t>(left));
    w.int32(shopItem).int32(0);  // nothing bought
    w.raw(goldPropertyUpdate(player.gold));
    PlayerRecordWriter::writeOrder(w, order, now);
    return replyPayload(w);
}
