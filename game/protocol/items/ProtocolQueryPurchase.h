#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCNode;

// Asks how much the player has bought today of the items of one shop group.
class ProtocolQueryPurchase : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40005;

    explicit ProtocolQueryPurchase(int32_t shopGroupId);

    void encode() override;
    void onSuccess() override;

    // The sender's own marks, never sent nor retained: the tab to select and the asking popup.
    virtual CCNode* getTabNode() const { return m_tabNode; }
    virtual void setTabNode(CCNode* node) { m_tabNode = node; }
    virtual CCObject* getRequester() const { return m_requester; }
    virtual void setRequester(CCObject* requester) { m_requester = requester; }
    virtual int32_t getShopGroupId() const { return m_shopGroupId; }

private:
    CCNode* m_tabNode = nullptr;
    CCObject* m_requester = nullptr;
    int32_t m_shopGroupId;
};
