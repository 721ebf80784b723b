#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;

// Claims the reward for sharing the game. The client never sends it; the main layer only
// recognises its reply and shows the rewards it granted.
class ProtocolClaimShareReward : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40257;

    ProtocolClaimShareReward();
    ~ProtocolClaimShareReward() override;

    virtual CCArray* getRewards() const { return m_rewards; }

private:
    CCArray* m_rewards;
};
