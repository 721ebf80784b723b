#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

// Asks for the city's workers and the next free worker reset.
class ProtocolBuildingQueryWorker : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingQueryWorker;

    ProtocolBuildingQueryWorker() { setCode(kCode); }

    void onSuccess() override;
};
