#pragma once

#include "framework/net/MIProtocolResponse.h"

class NoticeGroup;

// Buys one shop item with gold, optionally using it at once.
class ProtocolPurchase : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40003;

    explicit ProtocolPurchase(bool useNow);
    ~ProtocolPurchase() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual bool isUseNow() const { return m_useNow; }
    virtual int32_t getShopItemId() const { return m_shopItemId; }
    virtual void setShopItemId(int32_t id) { m_shopItemId = id; }
    // Null until a reply brought notices.
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }

private:
    bool m_useNow;
    int32_t m_shopItemId = -1;
    NoticeGroup* m_noticeGroup = nullptr;
};
