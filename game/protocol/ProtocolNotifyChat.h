/*
 * Builds a message around a push buffer and labels it with code 51000.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51000.
class ProtocolNotifyChat : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51000;

    explicit ProtocolNotifyChat(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
