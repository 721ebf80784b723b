/*
 * Stamps code 51019 on the push; its handler later reads the quest from the base's buffer.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51019.
class ProtocolNotifyQuestStatus : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51019;

    explicit ProtocolNotifyQuestStatus(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
