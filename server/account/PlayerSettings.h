#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "service/ServerDay.h"

// What a player chose or claimed outside the city: the daily check-in, the special offer,
// bindings, redeemed gift codes and the push switches.
struct PlayerSettings
{
    static constexpr int64_t kDayMillis = 24LL * 60 * 60 * 1000;
    static constexpr const char* kDefaultSwitches = "111111";

    int32_t checkIns = 0;       // days claimed so far
    int64_t lastCheckInDay = -1;  // server day of the latest claim
    int64_t lastSpecialDay = -1;  // server day the special offer was last taken
    int32_t emailBinds = 0;
    std::string pushSwitches = kDefaultSwitches;
    std::vector<std::string> giftCodes;  // redeemed, oldest first
    // Salted hash of the secret the account's platform login must send; empty for an account of
    // no platform, or one made before the secret was kept.
    std::string channelKey;

    static int64_t dayOf(int64_t nowMillis) { return ServerDay::of(nowMillis); }
    // 1 while today's check-in is open, else 0.
    int32_t dailyCheck(int64_t nowMillis) const { return ServerDay::isLater(nowMillis, lastCheckInDay) ? 1 : 0; }
    // Today's day of the sequence, counting from 1; with `days` rewards in the sequence, it starts
    // over after the last.
    int32_t totalCheck(int64_t nowMillis, int32_t days = 0) const
    {
        const int32_t day = checkIns + dailyCheck(nowMillis);
        return days > 0 && day > 0 ? (day - 1) % days + 1 : day;
    }
    bool operator==(const PlayerSettings&) const = default;
};
