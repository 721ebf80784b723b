#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class PendingOrder;

// Asks the alliance to help with one of the player's pending orders.
class ProtocolPendingOrderForHelp : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kPendingOrderForHelp;

    explicit ProtocolPendingOrderForHelp(PendingOrder* order);
    ~ProtocolPendingOrderForHelp() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual PendingOrder* getOrder() const { return m_order; }
    // Refused for want of an alliance (20025): whether the player thought he had one.
    virtual bool hadAlliance() const { return m_hadAlliance; }

private:
    bool m_hadAlliance = false;
    PendingOrder* m_order;
};
