#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51019: the player's main quest or quest badge changed.
class ProtocolNotifyQuestStatus : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51019;

    explicit ProtocolNotifyQuestStatus(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }

    // int32 flag, the main quest when 1, int32 quest badge count.
    void onSuccess() override;
};
