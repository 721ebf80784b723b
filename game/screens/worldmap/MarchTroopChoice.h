#pragma once

#include <cstdint>

class CCArray;
class Player;
class TroopParam;

// The rules of choosing troops for a march, on the rows of the march preparation (TroopParam, one
// per troop kind the player holds): what a row may take, filling the march size, the slowest pace.
namespace MarchTroopChoice {

// New rows, amount 0, for the player's troops held in the city in list order; traps (type 4)
// never march. The caller owns the array.
CCArray* createRows(Player* player);
// The amounts of every row but the one (all rows for none).
int32_t otherRowsTotal(CCArray* rows, TroopParam* except);
int32_t total(CCArray* rows);
// The most the row may take: what the player holds of it, within the march size the other rows
// leave; never below 0.
int32_t allowedAmount(CCArray* rows, TroopParam* row, Player* player);
// Every row refilled from the highest tier down, in row order within a tier, until the march size
// is used up.
void fillHighestTiersFirst(CCArray* rows, Player* player, int32_t maxTier);
// The lowest speed of the chosen rows; INT32_MAX when none is chosen.
int32_t slowestSpeed(CCArray* rows);

}  // namespace MarchTroopChoice
