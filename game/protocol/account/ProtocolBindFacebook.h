#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;

// Binds the account to the device's facebook id. The client never sends it; the binding popup
// only recognises its reply and shows the rewards it granted.
class ProtocolBindFacebook : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40256;

    ProtocolBindFacebook();
    ~ProtocolBindFacebook() override;

    virtual CCArray* getRewards() const { return m_rewards; }

private:
    CCArray* m_rewards;
};
