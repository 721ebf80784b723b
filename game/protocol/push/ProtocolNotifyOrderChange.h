#pragma once

#include <cstdint>

#include "framework/net/MIProtocolNotify.h"

class PendingOrder;

// Push 51005: one of the player's orders changed, or the server started a new one.
class ProtocolNotifyOrderChange : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51005;

    explicit ProtocolNotifyOrderChange(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
    ~ProtocolNotifyOrderChange() override;

    // One pending order record. A known order takes the new state in place; an unknown one
    // joins the player's orders as a new one.
    void onSuccess() override;
    // The player's order as it now stands; null until the push was read.
    virtual PendingOrder* getOrder() const { return m_order; }
    virtual bool isNewOrder() const { return m_newOrder != 0; }

private:
    PendingOrder* m_order = nullptr;
    int32_t m_newOrder = 0;
};
