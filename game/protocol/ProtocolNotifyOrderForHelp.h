/*
 * Creates a notify message from a push buffer and assigns it code 51003.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51003.
class ProtocolNotifyOrderForHelp : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51003;

    explicit ProtocolNotifyOrderForHelp(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
