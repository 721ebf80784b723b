#pragma once

#include "framework/net/MIProtocolResponse.h"

// Asks how many troops are stationed in the city.
class ProtocolBuildingQueryStronghold : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40515;

    ProtocolBuildingQueryStronghold() { setCode(kCode); }

    void onSuccess() override;
};
