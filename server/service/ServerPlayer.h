#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "alliance/ServerAllianceHelp.h"
#include "campaign/ServerCampaignPlayer.h"
#include "account/ServerHeroPlayer.h"
#include "gear/ServerGearPlayer.h"
#include "map/ServerMapPlayer.h"
#include "account/PlayerSettings.h"
#include "items/ServerItems.h"
#include "mail/ServerMailBox.h"
#include "quests/ServerQuestPlayer.h"
#include "items/ServerShopPlayer.h"

// A player as the local server keeps it; its store saves it whole after each change.
struct ServerPlayer
{
    // An order under way: a building's or a research's level-up.
    struct Order
    {
        int32_t id = 0;
        int32_t type = 0;  // 0: a building's level-up, 1: a research's
        int32_t building = 0;  // the building or research id
        int32_t level = 0;  // the level it reaches
        int64_t end = 0;    // server clock, ms
        int64_t duration = 0;
        bool operator==(const Order&) const = default;
    };

    struct Troop
    {
        int32_t id = 0;
        int32_t count = 0;
        int32_t wounded = 0;
        bool operator==(const Troop&) const = default;
    };

    int64_t id = 0;
    std::string username;
    std::string password;
    std::string name;
    std::string channel;  // "login type:platform user id" of accounts found by one; else empty
    // One of the server's own neighbours for new players: nobody logs in as it, and it answers letters.
    bool seeded = false;
    int32_t cityRow = 0;
    int32_t cityColumn = 0;
    // What a new player starts with.
    int64_t food = 5000;
    int64_t silver = 5000;
    int64_t ore = 2000;
    int64_t militia = 500;
    // When food, silver, ore and militia were last counted (server clock, ms): what the city made
    // since is reckoned on top. Unstamped until the server first counts them.
    static constexpr int64_t kUnstamped = INT64_MIN;
    std::array<int64_t, 4> resourceStamps{kUnstamped, kUnstamped, kUnstamped, kUnstamped};
    // The parts of a unit begun when the stores were last counted, as the remainders of the
    // count's divisions, so that counting often loses none of them: per store what was made (of
    // an hour's ms) and its boost's share (of 1000); then the food eaten, its relief and its
    // boost's share.
    struct Carries
    {
        std::array<int64_t, 4> made{};
        std::array<int64_t, 4> madeBoost{};
        int64_t eaten = 0;
        int64_t relief = 0;
        int64_t eatenBoost = 0;
        bool operator==(const Carries&) const = default;
    };
    Carries resourceCarries;
    // Changes of what the stores make that the player's own parts do not show (a wonder title
    // granted or taken), counted so that the stamps they count from are saved; never saved.
    int32_t unseenRateChanges = 0;
    int32_t gold = 100;
    int32_t farmers = 0;
    int32_t merchants = 0;
    int32_t miners = 0;
    int32_t officers = 0;
    int64_t allianceId = -1;
    int32_t chatChannel = 0;  // the language channel of the kingdom chat; 0 before one is chosen
    // Building id and level, in the order of the bundle's buildings.
    std::vector<std::pair<int32_t, int32_t>> buildings;
    // Research id and level, of the researches above level 0.
    std::vector<std::pair<int32_t, int32_t>> researches;
    std::vector<Order> orders;
    std::vector<Troop> troops;
    // When the hospital heals again (server clock, ms); healing takes its troops' time.
    int64_t healEnd = 0;
    int32_t lastOrderId = 0;
    ServerMapPlayer map;
    PlayerSettings settings;
    ServerMailBox mailBox;
    ServerCampaignPlayer campaign;
    ServerItems items;
    ServerHeroPlayer hero;
    ServerQuestPlayer quests;
    ServerGearPlayer gear;
    ServerShopPlayer shop;
    ServerAllianceHelp allianceHelp;
    // Pushes for the player's open sessions, sent after the reply at hand; never saved.
    std::vector<WireBytes> pushes;
    // A fight changed the troops: they are pushed with the next pushes, as they are then; never saved.
    bool troopsChanged = false;
    bool operator==(const ServerPlayer&) const = default;
};
