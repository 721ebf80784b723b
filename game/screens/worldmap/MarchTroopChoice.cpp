/*
 * Builds and adjusts the rows from which a march is put together, each row pairing a troop kind
 * with a chosen amount. createRows makes the rows at amount 0, and the other functions work on
 * that same array, so the amounts in the rows are the only state. The limits come from the player
 * at the time of each call: the count held of a kind and the march size shared by all rows.
 */
#include "screens/worldmap/MarchTroopChoice.h"

#include <algorithm>
#include <limits>

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopData.h"
#include "model/Player.h"
#include "protocol/army/TroopParam.h"

namespace {

constexpr int32_t kTrapType = 4;

// Gives null for an object of another class, so the callers test the row before using it.
TroopParam* rowAt(CCArray* rows, unsigned int i)
{
    return dynamic_cast<TroopParam*>(rows->objectAtIndex(i));
}

int32_t heldOf(Player* player, TroopParam* row)
{
    Troop* troop = row != nullptr ? row->getTroop() : nullptr;
    return troop != nullptr ? player->getTroopCount(troop->getId()) : 0;
}

}  // namespace

namespace MarchTroopChoice {

CCArray* createRows(Player* player)
{
    auto* rows = new CCArray();
    rows->init();
    CCArray* troops = player != nullptr ? player->getTroops() : nullptr;
    for (unsigned int i = 0; troops != nullptr && i < troops->count(); ++i) {
        auto* held = dynamic_cast<TroopData*>(troops->objectAtIndex(i));
        Troop* troop = held != nullptr ? held->getTroop() : nullptr;
        if (troop == nullptr || held->getCount() <= 0 || troop->getType() == kTrapType) continue;
        auto* row = new TroopParam(troop, 0);
        rows->addObject(row);
        // The array holds its own reference after addObject, so the one from new is given up here.
        row->release();
    }
    return rows;
}

int32_t otherRowsTotal(CCArray* rows, TroopParam* except)
{
    // Summed in 64 bits and clamped at the end, so that large amounts cannot wrap around to a
    // negative total.
    int64_t sum = 0;
    for (unsigned int i = 0; rows != nullptr && i < rows->count(); ++i) {
        TroopParam* row = rowAt(rows, i);
        if (row != nullptr && row != except) sum += row->getAmount();
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

int32_t total(CCArray* rows)
{
    return otherRowsTotal(rows, nullptr);
}

int32_t allowedAmount(CCArray* rows, TroopParam* row, Player* player)
{
    if (row == nullptr) return 0;
    // With a march size of 1000 and 700 in the other rows, 300 remain, so a row with 500 held may
    // take 300. With 1200 in the others the room is -200 and the result is 0.
    const int64_t room = static_cast<int64_t>(player->getTroopSize()) - otherRowsTotal(rows, row);
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(heldOf(player, row), room)));
}

void fillHighestTiersFirst(CCArray* rows, Player* player, int32_t maxTier)
{
    if (rows == nullptr) return;
    for (unsigned int i = 0; i < rows->count(); ++i) {
        if (TroopParam* row = rowAt(rows, i)) row->setAmount(0);
    }
    // For a size of 1000, 600 held of the highest tier and 700 of the next, the rows get 600 and
    // 400, and later ones 0. Tiers above maxTier or below 1 keep the 0 set above.
    int32_t remaining = std::max(0, player->getTroopSize());
    for (int32_t tier = maxTier; tier >= 1; --tier) {
        for (unsigned int i = 0; i < rows->count(); ++i) {
            TroopParam* row = rowAt(rows, i);
            if (row == nullptr || row->getTroop() == nullptr || row->getTroop()->getTier() != tier) continue;
            const int32_t amount = std::min(heldOf(player, row), remaining);
            row->setAmount(amount);
            remaining -= amount;
        }
    }
}

int32_t slowestSpeed(CCArray* rows)
{
    int32_t slowest = std::numeric_limits<int32_t>::max();
    for (unsigned int i = 0; rows != nullptr && i < rows->count(); ++i) {
        TroopParam* row = rowAt(rows, i);
        if (row != nullptr && row->getAmount() > 0 && row->getTroop() != nullptr)
            slowest = std::min(slowest, row->getTroop()->getSpeed());
    }
    return slowest;
}

}  // namespace MarchTroopChoice
