#pragma once

#include "framework/net/MIProtocolNotify.h"

class PendingOrder;

// Push 51003: an alliance member asks for help with one of their orders.
class ProtocolNotifyOrderForHelp : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51003;

    explicit ProtocolNotifyOrderForHelp(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
    ~ProtocolNotifyOrderForHelp() override;

    // One help request record; the player's own orders are not touched.
    void onSuccess() override;
    // The request; null until the push was read.
    virtual PendingOrder* getOrder() const { return m_order; }

private:
    PendingOrder* m_order = nullptr;
};
