/*
 * Makes a push message with code 51011 out of the buffer it is given.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51011.
class ProtocolNotifyHeroBack : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51011;

    explicit ProtocolNotifyHeroBack(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
