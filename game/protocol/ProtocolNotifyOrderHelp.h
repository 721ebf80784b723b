/*
 * Assigns code 51004 to a push message after the base takes its buffer.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51004.
class ProtocolNotifyOrderHelp : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51004;

    explicit ProtocolNotifyOrderHelp(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
