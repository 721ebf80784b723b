#pragma once

#include "framework/net/MIProtocolResponse.h"

// Leaves the alliance; nothing is sent after the code and nothing read from the reply.
class ProtocolAllianceQuit : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40312;

    ProtocolAllianceQuit() { setCode(kCode); }
};
