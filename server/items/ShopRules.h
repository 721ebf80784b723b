#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "wire/WireFrames.h"

// What the shop, the casino, the gem merchant and the workers are worth, as the bundle says:
// "shop.xml", the casino and lair lists of "gamedata.xml", the casino and worker constants of
// "buildings.xml" with the effects its levels grant, and the speed-up items of "items.xml".
class ShopRules
{
public:
    struct Offer
    {
        int32_t id = 0;
        int64_t price = 0;
        int32_t item = 0;
        int32_t limitPerDay = -1;  // -1: no limit
        int32_t amount = 0;
        int64_t requirement = 0;  // in the alliance shop, the alliance level it needs
    };
    struct Group
    {
        std::string currency;  // "gold", "real_money", "alliance_loyalty" ...
        std::vector<Offer> offers;  // its own, then those of its attached groups
        size_t ownCount = 0;
    };

    // Files that cannot be read leave their part empty (nothing sold, no casino, no workers).
    static ShopRules parse(const WireBytes& shopFile, const WireBytes& gameDataFile, const WireBytes& buildingsFile,
                           const WireBytes& itemsFile);

    // Null for a shop item or group the shop does not have; the group is the offer's own.
    const Offer* offer(int32_t shopItem, const Group** group = nullptr) const;
    const Group* group(int32_t type) const;

    const std::vector<int64_t>& blackjackMultipliers() const { return m_multipliers; }
    const std::vector<int64_t>& cheatCosts() const { return m_cheatCosts; }
    const std::vector<int64_t>& lairTimesCosts() const { return m_lairTimesCosts; }
    int32_t gemRelationMax() const { return m_gemRelationMax; }
    int64_t chipsPerHour() const { return m_chipsPerHour; }
    int64_t chipCapacity() const { return m_chipCapacity; }
    int64_t workerResetCost() const { return m_workerResetCost; }
    int64_t workerResetFactor() const { return m_workerResetFactor; }
    // The sum of an effect ("worker_max", "miner_max" ...) over the levels the city's buildings
    // stand at.
    int64_t effect(const std::vector<std::pair<int32_t, int32_t>>& buildings, const std::string& type) const;
    // How much a speed-up item ("time" items) takes off an order, in ms; 0 for any other item.
    int64_t speedUp(int32_t item) const;
    // What an item does to a march: walks it faster by `param` thousandths of its pace
    // ("troop_move_time"), or brings it home at once from its way back ("troop_return").
    struct MarchItem
    {
        enum Kind { kNone, kFaster, kRecall };
        Kind kind = kNone;
        int32_t param = 0;
    };
    MarchItem marchItem(int32_t item) const;

private:
    std::map<int32_t, Group> m_groups;  // by group type
    std::vector<int64_t> m_multipliers;
    std::vector<int64_t> m_cheatCosts;
    std::vector<int64_t> m_lairTimesCosts;
    int32_t m_gemRelationMax = 0;
    int64_t m_chipsPerHour = 0;
    int64_t m_chipCapacity = 0;
    int64_t m_workerResetCost = 0;
    int64_t m_workerResetFactor = 0;
    // (building, level) -> effect type -> value
    std::map<std::pair<int32_t, int32_t>, std::map<std::string, int64_t>> m_effects;
    std::map<int32_t, int64_t> m_speedUps;
    std::map<int32_t, MarchItem> m_marchItems;
};
