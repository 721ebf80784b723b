/*
 * Answers the purchase of an alliance shop offer. Membership and the alliance's level are checked
 * first, then the daily limit, then the loyalty, and a refusal leaves loyalty, count and items as
 * they were. An accepted purchase changes the three together, saves the alliances and replies with
 * the new loyalty, the new count and the item.
 */
#include "alliance/AllianceShop.h"

#include "items/ShopLedger.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kLoyalty = 800100;
// Not a member, or the alliance below the offer's level.
constexpr int32_t kNoRight = MessageError::kNoAlliance;

}  // namespace

namespace AllianceShop {

WireBytes purchase(RequestContext& c, const ShopRules::Offer& offer)
{
    ServerPlayer& player = c.player();
    ServerAlliances& alliances = c.service.alliances();
    ServerAlliances::Alliance* alliance = alliances.find(player.allianceId);
    ServerAlliances::Member* member = alliance != nullptr ? alliance->member(player.id) : nullptr;
    if (member == nullptr || alliances.levelOf(*alliance) < offer.requirement) return errorPayload(kNoRight, {});
    ShopLedger::turnDay(player.shop, c.now);
    // A reference, so the increment below lands in the player's own shop state.
    int32_t& bought = player.shop.bought[offer.id];
    WireFields w;
    // A negative limit means none. With a limit of 5, a count of 4 passes and becomes 5; the next
    // purchase is refused.
    if (offer.limitPerDay >= 0 && bought >= offer.limitPerDay) {
        ShopLedger::itemCount(w, player, offer.item);
        return errorPayload(MessageError::kVersion, w);
    }
    if (member->loyalty < offer.price) {
        w.int32(kLoyalty).int64(member->loyalty).int32(0);
        return errorPayload(MessageError::kNotEnough, w);
    }
    member->loyalty -= offer.price;
    ++bought;
    player.items.add(offer.item, offer.amount);
    c.service.saveAlliances();
    w.int32(kLoyalty).int64(member->loyalty);
    w.int32(offer.id).int32(bought);
    w.int32(1);
    ShopLedger::itemNotice(w, player, offer.item, offer.amount);
    return replyPayload(w);
}

}  // namespace AllianceShop
