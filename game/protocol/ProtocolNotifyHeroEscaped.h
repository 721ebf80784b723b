/*
 * Identifies a push message by code 51012 after giving its buffer to the base.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51012.
class ProtocolNotifyHeroEscaped : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51012;

    explicit ProtocolNotifyHeroEscaped(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
