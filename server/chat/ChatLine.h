#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wire/WireFrames.h"

// One line of the chat as the members of its channel read it: the sender's contact summary (no
// title, nothing charged, the hero at level 1 and free, no power counted), then the text.
struct ChatLine
{
    int64_t sender = 0;
    std::string name;
    int32_t cityRow = 0;
    int32_t cityColumn = 0;
    std::string allianceName;
    std::string text;

    WireBytes bytes() const;
    // The line whose bytes() these are; nothing for bytes no line has.
    static std::optional<ChatLine> read(const WireBytes& bytes);
};
