#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class Item;
class NoticeGroup;

// Uses a number of one owned item.
class ProtocolUseItem : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40007;

    ProtocolUseItem(Item* item, int32_t count);
    ~ProtocolUseItem() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual Item* getItem() const { return m_item; }
    virtual int32_t getCount() const { return m_count; }
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }
    virtual CCArray* getRewards() const { return m_rewards; }
    // For a troop-size item, the value shown with the new troop size.
    virtual int32_t getResultValue() const { return m_resultValue; }

private:
    Item* m_item;
    int32_t m_count;
    NoticeGroup* m_noticeGroup = nullptr;
    CCArray* m_rewards;
    int32_t m_resultValue = 0;
};
