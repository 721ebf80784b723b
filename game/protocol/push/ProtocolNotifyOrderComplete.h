#pragma once

#include "framework/net/MIProtocolNotify.h"
#include "protocol/MessageIds.h"

class PendingOrder;

// Push 51002: one of the player's pending orders has finished.
class ProtocolNotifyOrderComplete : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = MessageId::kNotifyOrderComplete;

    explicit ProtocolNotifyOrderComplete(MISocketBuffer* buffer) : MIProtocolNotify(buffer)
    {
        setCode(kCode);
    }
    ~ProtocolNotifyOrderComplete() override;

    // One completed order record: the order leaves the player's list, and a building or
    // research takes the level it reached.
    void onSuccess() override;
    // The finished order as the push told it; null until the push was read.
    virtual PendingOrder* getOrder() const { return m_order; }

private:
    PendingOrder* m_order = nullptr;
};
