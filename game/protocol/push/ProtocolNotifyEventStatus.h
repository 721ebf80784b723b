#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51020: the player's event value and flag changed.
class ProtocolNotifyEventStatus : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51020;

    explicit ProtocolNotifyEventStatus(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }

    // int32 event value, int32 event flag.
    void onSuccess() override;
};
