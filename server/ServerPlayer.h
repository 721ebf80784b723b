#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A player as the local server keeps it, in memory only.
struct ServerPlayer
{
    // A building's level-up under way.
    struct Order
    {
        int32_t id = 0;
        int32_t building = 0;
        int32_t level = 0;  // the level it reaches
        int64_t end = 0;    // server clock, ms
        int64_t duration = 0;
    };

    int64_t id = 0;
    std::string username;
    std::string password;
    std::string name;
    int32_t cityRow = 0;
    int32_t cityColumn = 0;
    // What a new player starts with.
    int64_t food = 5000;
    int64_t silver = 5000;
    int64_t ore = 2000;
    int64_t militia = 500;
    int32_t gold = 100;
    int32_t farmers = 0;
    int32_t merchants = 0;
    int32_t miners = 0;
    int32_t officers = 0;
    int64_t allianceId = -1;
    // Building id and level, in the order of the bundle's buildings.
    std::vector<std::pair<int32_t, int32_t>> buildings;
    std::vector<Order> orders;
    int32_t lastOrderId = 0;
};
