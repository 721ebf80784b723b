#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// A player's campaign progress and the floor fight it has open.
struct ServerCampaignPlayer
{
    struct LevelProgress
    {
        int32_t stars = 0;   // the best fight's
        int32_t clears = 0;  // fights reported on `day`
        int64_t day = 0;     // server clock / one day
        bool operator==(const LevelProgress&) const = default;
    };

    // What the server put on the floors, so that a report can claim no more than that.
    struct Loot
    {
        int32_t type = 0;  // 1 resource, 2 item, 3 gear craft
        int32_t id = 0;
        int64_t amount = 0;
        bool operator==(const Loot&) const = default;
    };

    // A fight the client is fighting on the floor, until its report.
    struct Fight
    {
        int32_t mode = 0;  // 0 a campaign level, 1 a lair
        int32_t level = 0;
        int32_t march = 0;  // the lair fight's army
        int64_t strength = 0;
        int64_t enemyValue = 0;  // of all the enemies
        std::vector<Loot> loot;
        bool operator==(const Fight&) const = default;
    };

    std::map<int32_t, LevelProgress> levels;
    // The star chest claimed last per campaign: -1 none, 2 the last.
    std::map<int32_t, int32_t> chests;
    // Energy points counted at `energyStamp` (server clock); one more each restore duration since,
    // up to the most. A new player starts with the bundle's most.
    int32_t energy = 50;
    int64_t energyStamp = 0;
    // Kept in memory only: a fight open when the server stops gets the settled answer.
    std::optional<Fight> fight;

    // Closes the lair fight open for the army, if any: its report then settles nothing.
    void closeLairFight(int32_t march)
    {
        if (fight && fight->mode == 1 && fight->march == march) fight.reset();
    }
    bool operator==(const ServerCampaignPlayer&) const = default;
};
