/*
 * Gives the push built from a buffer the code 51008, through the base class setter.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51008.
class ProtocolNotifyAttackLairStatus : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51008;

    explicit ProtocolNotifyAttackLairStatus(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
