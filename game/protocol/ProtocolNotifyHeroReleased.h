/*
 * Labels a message built from a push buffer with code 51014 at construction.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51014.
class ProtocolNotifyHeroReleased : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51014;

    explicit ProtocolNotifyHeroReleased(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
