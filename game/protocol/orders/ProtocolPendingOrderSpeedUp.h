#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class MISocketBuffer;
class PendingOrder;
class ShopItem;

// Speeds up a pending order, free (no item) or with a speed-up item.
class ProtocolPendingOrderSpeedUp : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kPendingOrderSpeedUp;

    ProtocolPendingOrderSpeedUp(PendingOrder* order, ShopItem* shopItem);
    ~ProtocolPendingOrderSpeedUp() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual PendingOrder* getOrder() const { return m_order; }
    // Null for the free speed-up.
    virtual ShopItem* getShopItem() const { return m_shopItem; }

private:
    // The player's order of the message's order id, or null.
    PendingOrder* findHeldOrder() const;
    // int32 order type and the order's fields, read into the held order; nothing is read when
    // the player no longer has it.
    bool readOrderState(MISocketBuffer* buffer, PendingOrder* held, bool apply);

    PendingOrder* m_order;
    ShopItem* m_shopItem;
};
