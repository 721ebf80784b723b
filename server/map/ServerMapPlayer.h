#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A player's part of the world map: bookmarks, the armies out of the city and his lair attacks.
struct ServerMapPlayer
{
    struct Bookmark
    {
        std::string alias;
        int32_t row = 0;
        int32_t column = 0;
        bool operator==(const Bookmark&) const = default;
    };

    // An army's march order. Its stay and return are known once it arrives (stage 2).
    struct March
    {
        int32_t id = 0;  // an order id of the player's
        int32_t kind = 0;
        int32_t sourceRow = 0;
        int32_t sourceColumn = 0;
        int32_t targetRow = 0;  // -1, -1 for the wonder
        int32_t targetColumn = 0;
        int64_t targetOwner = -1;  // the player or lord the march is against or for
        int64_t start = 0;         // server clock, ms
        int64_t rally = 0;
        int64_t move = 0;
        int64_t stay = 0;
        int64_t back = 0;
        int32_t stage = 1;
        int64_t load = 0;
        int32_t loadProperty = 0;  // the resource carried home
        bool stayEnded = false;    // a harvest's load has been taken from its site
        // Troop id and count, as sent.
        std::vector<std::pair<int32_t, int32_t>> troops;

        int64_t arrival() const { return start + rally + move; }
        int64_t stayEnd() const { return arrival() + stay; }
        int64_t end() const { return stayEnd() + back; }
        int64_t duration() const { return stage >= 2 ? rally + move + stay + back : rally + move; }
        int32_t troopCount() const
        {
            int64_t sum = 0;
            for (const auto& entry : troops) sum += entry.second;
            return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
        }
        bool operator==(const March&) const = default;
    };

    // March kinds.
    enum Kind : int32_t
    {
        kHarvest = 0,
        kLair = 1,
        kAttackCity = 2,
        kScout = 4,
        kCamp = 5,
        kJoinRally = 7,
        kGarrison = 8,
        kAttackWonder = 9,
        kGarrisonWonder = 10,
        kAttackCamp = 12,
    };

    std::vector<Bookmark> bookmarks;
    std::vector<March> marches;
    // Lair attacks left, as of the day last counted (server clock / one day; -1 before the first).
    int32_t lairTimes = 0;
    int64_t lairDay = -1;
    bool operator==(const ServerMapPlayer&) const = default;
};
