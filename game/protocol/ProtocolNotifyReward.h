/*
 * Ties code 50006 to a push message whose buffer is passed to the base.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 50006.
class ProtocolNotifyReward : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 50006;

    explicit ProtocolNotifyReward(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
