/*
 * Marks a push message with code 51017 once the base has its buffer.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51017.
class ProtocolNotifyEffectData : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51017;

    explicit ProtocolNotifyEffectData(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
