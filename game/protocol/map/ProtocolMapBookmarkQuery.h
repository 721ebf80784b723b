#pragma once

#include "framework/net/MIProtocolResponse.h"

// Fetches the player's bookmark list anew.
class ProtocolMapBookmarkQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40603;

    ProtocolMapBookmarkQuery() { setCode(kCode); }

    void onSuccess() override;
};
