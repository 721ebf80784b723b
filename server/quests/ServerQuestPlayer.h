#pragma once

#include <cstdint>
#include <map>

// A player's way through the quests and events: the quest each group is at, and the gold cards
// bought with the days each has paid out.
struct ServerQuestPlayer
{
    struct Card
    {
        int32_t days = 0;      // days paid out
        int64_t lastDay = -1;  // server day of the last payment
        bool operator==(const Card&) const = default;
    };

    // Group type to the index of its current quest; a group not listed is at its first.
    std::map<int32_t, int32_t> stages;
    // What the player has done, by quest type, for the quests that count deeds rather than state;
    // and per group the tally of its current quest's type when that quest began.
    std::map<int32_t, int64_t> tallies;
    std::map<int32_t, int64_t> tallyAtStart;
    // By event id; a card without a record is not bought.
    std::map<int32_t, Card> cards;
    // The hero's portrait; 0 until first changed, which is free.
    int32_t portraitId = 0;
    bool operator==(const ServerQuestPlayer&) const = default;
};
