/*
 * Builds the push message for code 51005 on top of the buffer passed in.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51005.
class ProtocolNotifyOrderChange : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51005;

    explicit ProtocolNotifyOrderChange(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
