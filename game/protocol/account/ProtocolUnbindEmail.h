#pragma once

#include "framework/net/MIProtocolResponse.h"

class Account;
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
    // The account that asked: a reply arriving after another account logged in changes nothing.
    Account* m_account = nullptr;
    CCString* m_password;
    CCString* m_newUsername = nullptr;
};
