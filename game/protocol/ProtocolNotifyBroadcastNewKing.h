/*
 * Passes the push buffer to the base and then identifies the message as code 51010.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51010.
class ProtocolNotifyBroadcastNewKing : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51010;

    explicit ProtocolNotifyBroadcastNewKing(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
