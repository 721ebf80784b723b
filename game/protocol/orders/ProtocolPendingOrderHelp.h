#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class PendingOrder;

// Helps an ally's pending order; the reply grants a reward.
class ProtocolPendingOrderHelp : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40509;

    // The help request as the alliance help list holds it.
    // A help request of the list, which always reads its requester.
    explicit ProtocolPendingOrderHelp(PendingOrder* request);
    ~ProtocolPendingOrderHelp() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual PendingOrder* getOrder() const { return m_request; }
    // Rewards.
    virtual CCArray* getRewards() const { return m_rewards; }

private:
    PendingOrder* m_request;
    CCArray* m_rewards;
};
