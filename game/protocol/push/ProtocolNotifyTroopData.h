#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51006: the counts of the player's troops changed.
class ProtocolNotifyTroopData : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51006;

    explicit ProtocolNotifyTroopData(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }

    // int32 n troop records, merged into the player's troops after the resources were folded
    // in under the old upkeep.
    void onSuccess() override;
};
