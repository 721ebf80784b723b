/*
 * Carries nothing but its code: no payload is read and onSuccess is not overridden.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 50003.
class ProtocolNotifyConcurrentLogin : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 50003;

    explicit ProtocolNotifyConcurrentLogin(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
