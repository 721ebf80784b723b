#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

// Sends every worker back to idle: free once the reset time has passed, else paid with gold.
class ProtocolBuildingResetWorker : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingResetWorker;

    explicit ProtocolBuildingResetWorker(bool free) : m_free(free) { setCode(kCode); }

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual bool isFree() const { return m_free; }

private:
    bool m_free;
};
