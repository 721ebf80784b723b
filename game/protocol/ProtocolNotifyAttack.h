/*
 * Stamps code 51007 on a push message and hands its buffer to the base.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51007.
class ProtocolNotifyAttack : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51007;

    explicit ProtocolNotifyAttack(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
