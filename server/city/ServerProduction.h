#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "service/ResourceList.h"
#include "service/ServerPlayer.h"

// What a city makes on the server's clock, counted as the player's client counts it between
// replies: its workers times the buildings file's rates per worker, raised by the production
// effects of its buildings, researches and item boosts, up to what its stores hold, less the food
// its troops eat. The stores' amounts hold what was counted at their stamps; the rest is reckoned
// from the rates whenever it is asked for.
class ServerProduction
{
public:
    // The stores in the order of their stamps.
    enum Store { kFood, kSilver, kOre, kMilitia, kStores };
    using Amounts = std::array<int64_t, kStores>;

    // An item boost of a production or upkeep effect, as the client holds it.
    struct Boost
    {
        bool held = false;
        int32_t value = 0;  // per mille
        int64_t end = 0;    // server clock, ms
        bool operator==(const Boost&) const = default;
    };
    // All the stores are counted by: two players with equal rates and stores count alike.
    struct Rates
    {
        std::array<int64_t, kStores> perHour{};   // by the workers and effects, without boosts
        std::array<int64_t, kStores> capacity{};
        std::array<Boost, kStores> boosts{};
        int64_t upkeep = 0;  // the troops' food an hour, before any relief
        int64_t upkeepRelief = 0;  // per mille, of the buildings and researches
        Boost upkeepBoost;
        bool operator==(const Rates&) const = default;
    };

    // From "buildings.xml", "researches.xml" and "troops.xml"; what cannot be read makes nothing.
    static ServerProduction read(const ResourceList& resources);

    Rates rates(const ServerPlayer& player) const;
    // The stores at `now`; the player is not changed.
    Amounts at(const ServerPlayer& player, int64_t now) const;
    // Counts what was made into the stores. A stamp moves only to the moment its store reached
    // the amount counted, so that counting at every request loses no part of the next unit.
    // Returns the rates counted by: folding changes nothing they depend on.
    Rates fold(ServerPlayer& player, int64_t now) const;
    // Counts the stores and starts each anew at `now`, as the client does before anything that
    // changes what they make or hold; a stamp is never moved back.
    void restart(ServerPlayer& player, int64_t now) const;

    // A store's amount at `now` from its amount and stamp, at the rates.
    static int64_t accrue(const Rates& rates, int store, int64_t stored, int64_t stamp, int64_t now);

private:
    // The effects that count here, per building or research level: capacity and production of
    // each store, then the upkeep relief.
    using Effects = std::array<int32_t, 2 * kStores + 1>;
    struct Troop
    {
        bool eats = false;  // the four kinds of units; traps eat nothing
        int64_t upkeep = 0;
    };

    std::array<int64_t, kStores> m_perWorker{};  // militia's per ten hours
    std::map<std::pair<int32_t, int32_t>, Effects> m_buildings;
    std::map<std::pair<int32_t, int32_t>, Effects> m_researches;
    std::map<int32_t, Troop> m_troops;
};
