#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wire/WireFrames.h"

// A player's mails and contacts as the local server keeps them.
struct ServerMailBox
{
    struct Mail
    {
        int64_t id = 0;
        int32_t type = 0;
        int32_t box = 0;        // 0 mail, 1 reports, 2 saved
        int64_t senderId = -1;  // -1: the game's own
        std::string senderName;
        std::string title;
        std::string content;
        int64_t sentAt = 0;  // server clock, ms
        bool read = false;
        int32_t result = 0;
        bool claimed = false;
        // Property and amount of each reward a reward mail pays.
        std::vector<std::pair<int32_t, int64_t>> rewards;
        // The type's own part of the detail (a battle or scouting report).
        WireBytes body;
        bool operator==(const Mail&) const = default;
    };

    std::vector<Mail> mails;
    int64_t lastMailId = 0;
    std::vector<int64_t> friends;
    std::vector<int64_t> blocked;
    bool operator==(const ServerMailBox&) const = default;
};
