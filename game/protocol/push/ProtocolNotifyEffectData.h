#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51017: an item boost started.
class ProtocolNotifyEffectData : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51017;

    explicit ProtocolNotifyEffectData(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }

    // One boost record, which replaces the player's boost of the same effect type.
    void onSuccess() override;
};
