#pragma once

#include "ServerPlayer.h"
#include "wire/WireFrames.h"

// The player record of a register or login reply, field for field as the client reads it: a
// fresh player with its hero, resources to start with and its city's buildings, nothing else.
class PlayerRecordWriter
{
public:
    static WireBytes write(const ServerPlayer& player);
};
