#pragma once

#include "protocol/account/PlayerSummaryRequest.h"

class CCArray;

// Releasing or executing a held hero: the prisoner (the player whose hero is held) goes out by
// id; the reply brings the rewards and notices that the player gets for it.
class PrisonerRewardRequest : public PlayerSummaryRequest
{
public:
    ~PrisonerRewardRequest() override;

    void onSuccess() override;

    virtual Player* getPrisoner() const { return player(); }
    virtual CCArray* getRewards() const { return m_rewards; }

protected:
    PrisonerRewardRequest(int32_t code, Player* prisoner);

private:
    CCArray* m_rewards;
};
