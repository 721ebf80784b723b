/*
 * Declares the daily claim, which pairs a reward known beforehand with the notices its reply
 * brings.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class NoticeGroup;
class Reward;

// Claims today's daily reward.
class ProtocolClaimDailyReward : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40004;

    // The reward is kept for the reward popup.
    explicit ProtocolClaimDailyReward(Reward* todayReward);
    ~ProtocolClaimDailyReward() override;

    void onSuccess() override;
    void onFailure() override;

    // Holds the one reward given to the constructor, or nothing when that was null.
    virtual CCArray* getRewards() const { return m_rewards; }
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }

private:
    CCArray* m_rewards;
    // Null until a success reply was read whole.
    NoticeGroup* m_noticeGroup = nullptr;
};
