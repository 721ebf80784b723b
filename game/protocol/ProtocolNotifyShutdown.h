/*
 * Starts a push message from its buffer and sets 50004 as its code.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 50004.
class ProtocolNotifyShutdown : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 50004;

    explicit ProtocolNotifyShutdown(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
