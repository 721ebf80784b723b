/*
 * Forwards the push buffer to the base and fixes the message code at 51002.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51002.
class ProtocolNotifyOrderComplete : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51002;

    explicit ProtocolNotifyOrderComplete(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
