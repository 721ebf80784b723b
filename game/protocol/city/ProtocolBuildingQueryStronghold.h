#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

// Asks how many troops are stationed in the city.
class ProtocolBuildingQueryStronghold : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingQueryStronghold;

    ProtocolBuildingQueryStronghold() { setCode(kCode); }

    void onSuccess() override;
};
