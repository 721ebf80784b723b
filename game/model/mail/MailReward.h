#pragma once

#include "model/mail/Mail.h"

class CCArray;

// A mail that pays rewards when claimed.
class MailReward : public Mail
{
public:
    MailReward();
    ~MailReward() override;

    CCString* getActionText() const override;
    virtual bool isClaimed() const { return m_claimed; }
    virtual void setClaimed(bool claimed) { m_claimed = claimed; }
    virtual CCArray* getRewards() const { return m_rewards; }

protected:
    // int32 claimed flag; int32 n and n rewards.
    bool readBody(MISocketBuffer* buffer) override;

private:
    bool m_claimed = false;
    CCArray* m_rewards;
};
