#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A player as the local server keeps it, in memory only.
struct ServerPlayer
{
    int64_t id = 0;
    std::string username;
    std::string password;
    std::string name;
    int32_t cityRow = 0;
    int32_t cityColumn = 0;
    // Building id and level, in the order of the bundle's buildings.
    std::vector<std::pair<int32_t, int32_t>> buildings;
};
