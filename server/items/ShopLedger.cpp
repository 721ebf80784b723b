/*
 * Rolls the shop's daily counters over and writes item records; turnDay has to run before a
 * counter is read or raised, or an earlier day's count would still stand.
 */
#include "items/ShopLedger.h"

#include <algorithm>

#include "service/ServerDay.h"

namespace {

// Bags count in 64 bits and records in 32, so 3000000000 held is sent as 2147483647.
int32_t clamped(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void ShopLedger::turnDay(ServerShopPlayer& shop, int64_t now)
{
    if (!ServerDay::isLater(now, shop.day)) return;
    shop.day = ServerDay::of(now);
    shop.bought.clear();
    shop.lairTimesBought = 0;
    shop.gemRefreshes = 0;
}

void ShopLedger::itemCount(WireFields& out, const ServerPlayer& player, int32_t item)
{
    out.int32(item).int32(clamped(player.items.count(item)));
}

void ShopLedger::itemNotice(WireFields& out, const ServerPlayer& player, int32_t item, int64_t delta)
{
    out.int32(1).int32(clamped(delta));
    itemCount(out, player, item);
}
