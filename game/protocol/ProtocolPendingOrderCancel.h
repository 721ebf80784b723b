/*
 * Declares the request that cancels a pending order. The order is named at construction and kept
 * by pointer, so encoding, the reply handler and callers work on the same object.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

class PendingOrder;

// Cancels one of the player's pending orders.
class ProtocolPendingOrderCancel : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40503;

    explicit ProtocolPendingOrderCancel(PendingOrder* order);
    ~ProtocolPendingOrderCancel() override;

    void encode() override;
    void onSuccess() override;

    virtual PendingOrder* getOrder() const { return m_order; }

private:
    PendingOrder* m_order;
};
