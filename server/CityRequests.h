#pragma once

#include <cstdint>
#include <vector>

#include "BuildingRules.h"
#include "ServerPlayer.h"
#include "wire/WireFrames.h"

class PayloadReader;

// The requests a logged-in player's city screen and its building popups send, answered from the
// player's state in the exact layout the client reads: the queries, and a building's level-up,
// checked against the bundle's rules. Other requests that would change the city are not among
// them: they get the service's failure reply.
class CityRequests
{
public:
    static constexpr int32_t kStronghold = 40515;
    static constexpr int32_t kWonder = 40516;
    static constexpr int32_t kPrisoners = 40703;
    static constexpr int32_t kWorkers = 40505;
    static constexpr int32_t kReinforcements = 40319;
    static constexpr int32_t kEvents = 40803;
    static constexpr int32_t kHelpRequests = 40510;
    static constexpr int32_t kGemShop = 40552;
    static constexpr int32_t kLevelUp = 40501;
    static constexpr int32_t kOrderComplete = 51002;
    static constexpr int32_t kErrorUnknown = 20004;
    static constexpr int32_t kErrorQueueFull = 20008;
    static constexpr int32_t kErrorMaxLevel = 20011;
    static constexpr int32_t kErrorNotEnough = 20013;
    static constexpr int32_t kErrorNoAlliance = 20025;

    // Item ids the gem merchant offers, in order.
    CityRequests(std::vector<int32_t> gemItems, BuildingRules rules)
        : m_gemItems(std::move(gemItems)), m_rules(std::move(rules))
    {
    }

    static bool answers(int32_t code);
    // The reply payload to a request of a code `answers` accepts, its fields after the code in
    // `in`; `now` is the server clock in ms.
    WireBytes answer(int32_t code, PayloadReader& in, ServerPlayer& player, int64_t now) const;

    // Completes the player's orders that ended by `now`: each building reaches its level, and
    // the push that tells the client so is returned, in order.
    static std::vector<WireBytes> completeOrders(ServerPlayer& player, int64_t now);
    // The end of the player's earliest order; -1 without one.
    static int64_t nextOrderEnd(const ServerPlayer& player);

    // The ids of the items of category "gem" in an items file, in file order; empty when it
    // cannot be read.
    static std::vector<int32_t> gemItemsOf(const WireBytes& itemsFile);

private:
    WireBytes levelUp(PayloadReader& in, ServerPlayer& player, int64_t now) const;

    std::vector<int32_t> m_gemItems;
    BuildingRules m_rules;
};
