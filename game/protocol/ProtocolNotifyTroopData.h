/*
 * Sets 51006 as the code of a message made from a push buffer.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51006.
class ProtocolNotifyTroopData : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51006;

    explicit ProtocolNotifyTroopData(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
