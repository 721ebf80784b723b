#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCString;

// Removes the e-mail binding; the server gives the account a new user name.
class ProtocolUnbindEmail : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40252;

    explicit ProtocolUnbindEmail(CCString* password);
    ~ProtocolUnbindEmail() override;

    void encode() override;
    void onSuccess() override;

    virtual CCString* getPassword() const { return m_password; }
    virtual CCString* getNewUsername() const { return m_newUsername; }

private:
    CCString* m_password;
    CCString* m_newUsername = nullptr;
};
