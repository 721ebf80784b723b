#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class NoticeGroup;

// Takes the special reward on offer after a casino gift.
class ProtocolClaimSpecialOnlineReward : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40057;

    // Mode 0 buys the offer, 1 claims it.
    explicit ProtocolClaimSpecialOnlineReward(bool mode);
    ~ProtocolClaimSpecialOnlineReward() override;

    // int32 mode.
    void encode() override;
    // Notices, then one property update.
    void onSuccess() override;
    // 20013: one property update.
    void onFailure() override;

    virtual bool getMode() const { return m_mode; }
    virtual NoticeGroup* getNoticeGroup() const { return m_notices; }

private:
    bool m_mode;
    NoticeGroup* m_notices;
};
