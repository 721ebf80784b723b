/*
 * Constructs the base from the push buffer, then sets code 51013 on the message.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51013.
class ProtocolNotifyHeroCaptured : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51013;

    explicit ProtocolNotifyHeroCaptured(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
