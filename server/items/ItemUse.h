#pragma once

#include <cstdint>

#include "account/HeroRules.h"
#include "service/ServerPlayer.h"
#include "wire/WireFields.h"

class GameService;

// What using an item does, as the bundle's item data says: gold, resources, campaign energy, gear
// essence, hero experience, a boost or a random gem. Items whose use this server does not know
// are not used.
class ItemUse
{
public:
    // The notices and rewards of one use, and whether the use is one this server carries out.
    struct Result
    {
        bool done = false;
        int32_t notices = 0;
        WireFields noticeFields;
        int32_t rewards = 0;
        WireFields rewardFields;
    };

    // Uses the item `times` over on the player; a use not done may have changed the player in
    // part, so callers work on a copy.
    static Result apply(GameService& service, const HeroRules::Item& item, int64_t times, int64_t now,
                        ServerPlayer& player);
};
