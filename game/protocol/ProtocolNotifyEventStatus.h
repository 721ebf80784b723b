/*
 * Hands the push buffer to the notify base and sets 51020 as the message code.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51020.
class ProtocolNotifyEventStatus : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51020;

    explicit ProtocolNotifyEventStatus(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
