#pragma once

#include <cstdint>

#include "service/ServerPlayer.h"
#include "wire/WireFields.h"

// What the shop, casino and worker families share: property and item ids, the day's counts and
// the records that tell the client of an item.
class ShopLedger
{
public:
    static constexpr int32_t kGold = 800000;
    static constexpr int32_t kSilver = 800002;
    static constexpr int32_t kLairTimes = 800022;
    static constexpr int32_t kHonor = 800023;
    static constexpr int32_t kChips = 100;
    static constexpr int32_t kCheatCards = 200;
    static constexpr int64_t kDayMillis = 24LL * 3600 * 1000;

    // Starts the day's purchase counts afresh once the server's day has turned.
    static void turnDay(ServerShopPlayer& shop, int64_t now);
    // An item count record: the item and how many the player holds.
    static void itemCount(WireFields& out, const ServerPlayer& player, int32_t item);
    // One item notice: the change and the count after it.
    static void itemNotice(WireFields& out, const ServerPlayer& player, int32_t item, int64_t delta);
    // A gold property update.
    static void gold(WireFields& out, const ServerPlayer& player) { out.int32(kGold).int32(player.gold); }
};
