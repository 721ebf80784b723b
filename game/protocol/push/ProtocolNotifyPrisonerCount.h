#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51021: the number of prisoners the player holds.
class ProtocolNotifyPrisonerCount : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51021;

    explicit ProtocolNotifyPrisonerCount(MISocketBuffer* buffer) : MIProtocolNotify(buffer)
    {
        setCode(kCode);
    }

    // int32 prisoner count.
    void onSuccess() override;
};
