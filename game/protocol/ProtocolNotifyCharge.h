/*
 * Wraps a push buffer in a message that carries code 50005 from construction.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 50005.
class ProtocolNotifyCharge : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 50005;

    explicit ProtocolNotifyCharge(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
