#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The game's framing: [int32 length = payload + 4][int32 serial][payload], big-endian. A reply's
// payload starts with 0 and the result, a push's with a non-zero word and its code.

using WireBytes = std::vector<uint8_t>;

struct WireFrame
{
    int connection = 0;  // index in accepting order, from 0
    int32_t length = 0;
    int32_t serial = 0;
    int32_t code = -1;  // the payload's first int32; -1 when it is shorter
    WireBytes payload;
};

void appendBigEndian32(WireBytes& out, uint32_t value);
int32_t readBigEndian32(const uint8_t* in);

WireBytes frameBytes(int32_t serial, const WireBytes& payload);
WireBytes replyPayload(const WireBytes& fields);
WireBytes errorPayload(int32_t errorCode, const WireBytes& fields);
WireBytes pushPayload(int32_t code, const WireBytes& fields);

// Takes every whole frame from the front of the inbox, leaving a partial one. A length below 4
// is a frame without payload.
std::vector<WireFrame> takeFrames(WireBytes& inbox, int connection);
// Takes the first frame of the inbox; nothing while it is partial.
std::optional<WireFrame> takeFrame(WireBytes& inbox, int connection);
// Whether the inbox starts with a whole frame.
bool holdsWholeFrame(const WireBytes& inbox);
