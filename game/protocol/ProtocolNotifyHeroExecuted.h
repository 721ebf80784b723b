/*
 * Turns a push buffer into a notify message whose code is set to 51015.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51015.
class ProtocolNotifyHeroExecuted : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51015;

    explicit ProtocolNotifyHeroExecuted(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
