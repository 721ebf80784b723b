#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "service/ResourceList.h"
#include "service/ServerPlayer.h"

class ServerWonder;

// What a city makes on the server's clock, counted as the player's client counts it between
// replies: its workers times the buildings file's rates per worker, raised by the production
// effects of its buildings, researches, wonder title and item boosts, up to what its stores hold,
// less the food its troops eat. The stores' amounts hold what was counted at their stamps, with
// the parts of a unit begun then; the rest is reckoned from the rates whenever it is asked for.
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
        std::array<int64_t, kStores> bonus{};     // per mille, of the buildings, researches and title
        std::array<int64_t, kStores> capacity{};
        std::array<Boost, kStores> boosts{};
        int64_t upkeep = 0;  // the troops' food an hour, before any relief
        int64_t upkeepRelief = 0;  // per mille, of the buildings, researches and title
        Boost upkeepBoost;
        bool operator==(const Rates&) const = default;
    };

    // From "buildings.xml", "researches.xml", "troops.xml" and "wonder_params.xml"; what cannot
    // be read makes nothing.
    static ServerProduction read(const ResourceList& resources);
    // The titles the wonder's king has granted count from here on; a title given or taken
    // changes the rates, so its holder is folded first.
    void countTitlesOf(const ServerWonder& wonder) { m_wonder = &wonder; }

    Rates rates(const ServerPlayer& player) const;
    // The stores at `now`; the player is not changed.
    Amounts at(const ServerPlayer& player, int64_t now) const;
    // Counts what was made since the stamps at the rates the player has, and stamps every store
    // `now`: whatever changes the rates after it acts from then on. Anything that changes what the
    // stores make or hold comes after a fold; the parts of a unit begun are carried, so counting
    // at every request gives what one count over the whole time gives.
    void fold(ServerPlayer& player, int64_t now) const;
    // Whether the city has no food and makes less than its troops eat, item boosts included, as
    // the client judges a starving army; the stores counted to now first.
    bool starving(const ServerPlayer& player, int64_t now) const;

    // A store's amount at `now` from its amount and stamp, at the rates, with the parts of a unit
    // begun carried in and out.
    static int64_t accrue(const Rates& rates, int store, int64_t stored, int64_t stamp, int64_t now,
                          ServerPlayer::Carries& carries);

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
    std::map<int32_t, Effects> m_titles;
    const ServerWonder* m_wonder = nullptr;
};
