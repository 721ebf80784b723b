#pragma once

#include <cstdint>
#include <optional>

// What the casino's tables cost, read from the game constants "blackjack_multipliers" and
// "blackjack_cheating_poker_cost". The lists come from a data file: every lookup checks them and
// answers "none" instead of reading past an end or dividing by a zero stake.
namespace CasinoStakes {

// The stake of the table in casino chips; none when the list has no entry for it.
std::optional<int64_t> stakeOfTable(int32_t tableIndex);
// Cheating cards for one swap: the cost of the win streak scaled by the table's stake over the
// first table's; -1 when the lists give no price for the streak or the table.
int32_t cheatPrice(int32_t winCount, int32_t tableIndex);

// Items of the casino: the chips of the stakes and the cheating cards.
constexpr int32_t kChipItem = 100;
constexpr int32_t kCheatingCardItem = 200;
// The item's tag image; empty when the item is unknown.
const char* itemImage(int32_t itemId);

}  // namespace CasinoStakes
