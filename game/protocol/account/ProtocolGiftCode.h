/*
 * Declares the request that carries a gift code and afterwards gives access to the rewards and
 * notices it brought.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class CCString;
class NoticeGroup;

// Redeems a gift code.
class ProtocolGiftCode : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40253;

    explicit ProtocolGiftCode(CCString* giftCode);
    ~ProtocolGiftCode() override;

    void encode() override;
    void onSuccess() override;

    virtual CCString* getGiftCode() const { return m_giftCode; }
    virtual CCArray* getRewards() const { return m_rewards; }
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }

private:
    CCString* m_giftCode;
    CCArray* m_rewards;
    // Null until a success reply was read whole, so callers have to check it; the reward list
    // exists from the start.
    NoticeGroup* m_noticeGroup = nullptr;
};
