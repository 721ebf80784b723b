#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class PendingOrder;

// Asks the alliance to help with one of the player's pending orders.
class ProtocolPendingOrderForHelp : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kPendingOrderForHelp;

    // An order the popup or the order list shows.
    explicit ProtocolPendingOrderForHelp(PendingOrder* order);
    ~ProtocolPendingOrderForHelp() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual PendingOrder* getOrder() const { return m_order; }

private:
    PendingOrder* m_order;
};
