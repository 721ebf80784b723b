#pragma once

#include <cstdint>

// The error codes of failed replies. A code's meaning depends on the request; each names the
// usual one and lists the others the screens answer.
namespace ErrorCode {

// Any request: the server could not say more ("error_unknown").
constexpr int32_t kUnknown = 20004;
// Resource list query: a newer list follows the code.
constexpr int32_t kNewResourceList = 20005;
// Something is already under way or in place: a help already asked, a full build or research
// queue, another trap being built, a social id already bound.
constexpr int32_t kAlreadyUnderway = 20008;
// The account, target or object is missing: login (register instead), a lacking troop, an order
// that ended, a chat target outside any alliance.
constexpr int32_t kMissing = 20009;
// Login: wrong password. Healing and speed-up: not possible at this time.
constexpr int32_t kWrongPassword = 20010;
constexpr int32_t kNotNow = kWrongPassword;
// A limit is reached: server full, maximum level, help count, a bust hand.
constexpr int32_t kLimitReached = 20011;
constexpr int32_t kServerFull = kLimitReached;
// Not enough of a resource, item or count; the reply carries the current value.
constexpr int32_t kNotEnough = 20013;
// Time or version mismatch; the reply carries the current state.
constexpr int32_t kMismatch = 20014;
// Already done: claimed, ended, bought, helped; the reply carries the current state.
constexpr int32_t kAlreadyDone = 20019;
// Breaking gear: the piece is worn.
constexpr int32_t kInUse = 20023;
// Refused: account blocked, no longer in an alliance, a prerequisite not met, a VIP-only table.
constexpr int32_t kRefused = 20025;
constexpr int32_t kAccountBlocked = kRefused;
constexpr int32_t kNotInAlliance = kRefused;
// Gift code: the code is being redeemed by someone else.
constexpr int32_t kGiftCodeInUse = 20028;

}  // namespace ErrorCode
