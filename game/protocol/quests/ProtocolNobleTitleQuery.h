#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

// Asks for the counters that decide the player's noble title.
class ProtocolNobleTitleQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40751;

    ProtocolNobleTitleQuery() { setCode(kCode); }

    // int32 heroes captured, heroes executed, times the player's hero was captured, times it was
    // executed.
    void onSuccess() override;
};
