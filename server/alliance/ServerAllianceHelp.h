#pragma once

#include <cstdint>
#include <vector>

// The help a player asked of its alliance for its orders, and who gave it.
struct ServerAllianceHelp
{
    struct Asked
    {
        int32_t order = 0;  // an order id of the player's
        std::vector<int64_t> helpers;
        bool operator==(const Asked&) const = default;
    };

    std::vector<Asked> asked;

    Asked* find(int32_t order)
    {
        for (Asked& a : asked) {
            if (a.order == order) return &a;
        }
        return nullptr;
    }
    bool isAsked(int32_t order) const { return const_cast<ServerAllianceHelp*>(this)->find(order) != nullptr; }
    bool operator==(const ServerAllianceHelp&) const = default;
};
