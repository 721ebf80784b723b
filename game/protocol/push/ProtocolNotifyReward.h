#pragma once

#include "framework/net/MIProtocolNotify.h"

class CCArray;

// Push 50006: the server grants rewards.
class ProtocolNotifyReward : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 50006;

    explicit ProtocolNotifyReward(MISocketBuffer* buffer);
    ~ProtocolNotifyReward() override;

    // int32 n and n rewards; then notices, applied while read.
    void onSuccess() override;
    // Rewards, shown in the reward popup.
    virtual CCArray* getRewards() const { return m_rewards; }

private:
    CCArray* m_rewards;
};
