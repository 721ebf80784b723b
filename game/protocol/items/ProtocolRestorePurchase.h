#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class NoticeGroup;

// Asks the server to credit the player's purchases again.
class ProtocolRestorePurchase : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40258;

    ProtocolRestorePurchase();
    ~ProtocolRestorePurchase() override;

    void onSuccess() override;

    virtual CCArray* getRewards() const { return m_rewards; }
    // Null when the reply carried none.
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }

private:
    CCArray* m_rewards;
    NoticeGroup* m_noticeGroup = nullptr;
};
