#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCArray;
class CCNode;

// Lists the help requests of the alliance (kind 0) or the player's own (kind 1).
class ProtocolPendingOrderQueryHelp : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kPendingOrderQueryHelp;

    // fromHelpPopup: the open help popup refreshes itself (not sent).
    ProtocolPendingOrderQueryHelp(int32_t kind, int32_t fromHelpPopup);
    ~ProtocolPendingOrderQueryHelp() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    // The tab to select when the reply arrives; not retained, not sent.
    virtual CCNode* getTabNode() const { return m_tabNode; }
    virtual void setTabNode(CCNode* node) { m_tabNode = node; }
    // Named apart from the base's request/push kind, which the socket reads.
    virtual int32_t getHelpKind() const { return m_kind; }
    virtual bool isFromHelpPopup() const { return m_fromHelpPopup != 0; }
    // Help requests (PendingOrders).
    virtual CCArray* getOrders() const { return m_orders; }

private:
    CCNode* m_tabNode = nullptr;
    int32_t m_kind;
    int32_t m_fromHelpPopup;
    CCArray* m_orders;
};
