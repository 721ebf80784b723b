#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class CCString;

// Binds the account to an e-mail address with a password; the address becomes the user name.
class ProtocolBindEmail : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40251;

    ProtocolBindEmail(CCString* email, CCString* password);
    ~ProtocolBindEmail() override;

    void encode() override;
    void onSuccess() override;

    virtual CCString* getEmail() const { return m_email; }
    virtual CCString* getPassword() const { return m_password; }
    virtual CCArray* getRewards() const { return m_rewards; }

private:
    CCString* m_email;
    CCString* m_password;
    CCArray* m_rewards;
};
