#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class PendingOrder;

// Cancels one of the player's pending orders.
class ProtocolPendingOrderCancel : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kPendingOrderCancel;

    // An order the popup shows: it offers the cancel only then.
    explicit ProtocolPendingOrderCancel(PendingOrder* order);
    ~ProtocolPendingOrderCancel() override;

    void encode() override;
    void onSuccess() override;

    virtual PendingOrder* getOrder() const { return m_order; }

private:
    PendingOrder* m_order;
};
