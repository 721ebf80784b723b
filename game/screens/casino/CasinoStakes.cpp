/*
 * Looks up table stakes, prices a card swap and finds item images for the casino popups. Each list
 * access goes through one bounds check, and a missing entry travels on as an empty optional until
 * cheatPrice turns it into -1.
 */
#include "screens/casino/CasinoStakes.h"

#include <limits>

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"

namespace {

// The entry, none when the index lies outside the list.
std::optional<int64_t> entry(const int* list, int count, int32_t index)
{
    if (index < 0 || index >= count) return std::nullopt;
    return list[index];
}

std::optional<int64_t> multiplier(int32_t tableIndex)
{
    GameData* data = GameData::sharedGameData();
    return entry(data->getBlackjackMultipliers(), data->getBlackjackMultiplierCount(), tableIndex);
}

}  // namespace

namespace CasinoStakes {

std::optional<int64_t> stakeOfTable(int32_t tableIndex)
{
    return multiplier(tableIndex);
}

int32_t cheatPrice(int32_t winCount, int32_t tableIndex)
{
    GameData* data = GameData::sharedGameData();
    const std::optional<int64_t> cost =
        entry(data->getBlackjackCheatingPokerCost(), data->getBlackjackCheatingPokerCostCount(), winCount);
    const std::optional<int64_t> stake = multiplier(tableIndex);
    const std::optional<int64_t> base = multiplier(0);
    if (!cost || !stake || !base || *cost < 0 || *stake < 0 || *base <= 0) return -1;
    // Multiplying before dividing keeps the fraction of the stake ratio: cost 3, stake 150 and
    // first stake 100 give 450 / 100 = 4, where dividing first would give 3. The 64-bit product
    // has room for two int factors.
    const int64_t price = *cost * *stake / *base;
    return price > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(price);
}

const char* itemImage(int32_t itemId)
{
    // A served items.xml may lack the item; a loaded item always has its tag image.
    Item* item = ItemCache::sharedItemCache()->getItem(itemId);
    return item != nullptr ? item->getTagImage()->getCString() : "";
}

}  // namespace CasinoStakes
