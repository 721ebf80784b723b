/*
 * Declares the override that maps a push code and its buffer to a protocol object.
 */
#pragma once

#include "framework/net/MINotifyProtocolHeaderDecoder.h"

// The game's push table.
class BrennmarNotifyProtocolHeaderDecoder : public MINotifyProtocolHeaderDecoder
{
public:
    MIProtocol* createNotify(int32_t code, MISocketBuffer* buffer) override;
};
