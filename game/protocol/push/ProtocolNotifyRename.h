#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51016: the player's nickname changed.
class ProtocolNotifyRename : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51016;

    explicit ProtocolNotifyRename(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }

    // String new nickname, given to the current player.
    void onSuccess() override;
};
