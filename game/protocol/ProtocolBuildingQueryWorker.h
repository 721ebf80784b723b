#pragma once

#include "framework/net/MIProtocolResponse.h"

// Asks for the city's workers and the next free worker reset.
class ProtocolBuildingQueryWorker : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40505;

    ProtocolBuildingQueryWorker() { setCode(kCode); }

    void onSuccess() override;
};
