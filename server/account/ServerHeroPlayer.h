#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "wire/WireFrames.h"

// A player's hero, who holds it captive and whom it holds, and the timed effects its items
// started.
struct ServerHeroPlayer
{
    struct Prisoner
    {
        int64_t playerId = 0;
        int64_t capturedAt = 0;  // server clock, ms
        bool operator==(const Prisoner&) const = default;
    };

    struct Boost
    {
        int32_t type = 0;   // effect type number
        int32_t value = 0;  // per mille, or the effect's own unit
        int64_t end = 0;    // server clock, ms
        bool operator==(const Boost&) const = default;
    };

    int32_t portrait = 1;  // the hero's id on the wire
    int32_t level = 1;
    int64_t exp = 0;
    int32_t skillPoints = 1;  // a new hero has its first level's point
    std::map<int32_t, int32_t> skills;  // learned skill id -> level
    int32_t renames = 0;
    int64_t captorId = -1;  // the player holding the hero; -1 while free
    int64_t capturedAt = 0;
    std::vector<Prisoner> prisoners;
    std::vector<Boost> boosts;
    // The anti-attack boost: while it runs, the player's city cannot be attacked.
    static constexpr int32_t kProtection = 34;
    // The anti-scout boost: while it runs, scouts see nothing of the player's city.
    static constexpr int32_t kScoutImmunity = 26;
    // How long the boost of the effect runs on after `at`, in ms; 0 when none runs then.
    int64_t boostLeft(int32_t type, int64_t at) const
    {
        int64_t left = 0;
        for (const Boost& boost : boosts) {
            if (boost.type == type && boost.end - at > left) left = boost.end - at;
        }
        return left;
    }
    // Pushes about the hero for the player's open sessions, sent after the reply at hand; never
    // saved.
    std::vector<WireBytes> pushes;
    bool operator==(const ServerHeroPlayer&) const = default;
};
