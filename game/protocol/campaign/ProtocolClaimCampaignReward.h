#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class NoticeGroup;

// Claims the next star chest of a campaign.
class ProtocolClaimCampaignReward : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40458;

    // The second argument is not used.
    ProtocolClaimCampaignReward(int32_t campaignId, int32_t unused = 0);
    ~ProtocolClaimCampaignReward() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    // Reward records in reply order; empty until a successful reply.
    virtual CCArray* getRewards() const { return m_rewards; }
    // Null until a successful reply.
    virtual NoticeGroup* getNoticeGroup() const { return m_noticeGroup; }

private:
    // Stores the tier into the player's progress on the campaign, when the player has it.
    void setChestTier(int32_t tier) const;

    int32_t m_campaignId;
    CCArray* m_rewards;
    NoticeGroup* m_noticeGroup = nullptr;
};
