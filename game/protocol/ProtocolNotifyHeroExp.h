/*
 * Sets code 51018 on a push message whose buffer goes to the base.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51018.
class ProtocolNotifyHeroExp : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51018;

    explicit ProtocolNotifyHeroExp(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
