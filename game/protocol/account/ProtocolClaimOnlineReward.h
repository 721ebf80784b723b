#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class NoticeGroup;

// Claims the casino gift that builds up over time.
class ProtocolClaimOnlineReward : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40056;

    ProtocolClaimOnlineReward();
    ~ProtocolClaimOnlineReward() override;

    // Rewards, notices, special rewards; the chips held start again from 0 now.
    void onSuccess() override;

    virtual CCArray* getRewards() const { return m_rewards; }
    virtual NoticeGroup* getNoticeGroup() const { return m_notices; }
    // The special offer; empty when there is none.
    virtual CCArray* getSpecialRewards() const { return m_specialRewards; }

private:
    CCArray* m_rewards;
    NoticeGroup* m_notices;
    CCArray* m_specialRewards;
};
