#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCArray;
class CCString;
class ServerInfo;

// Signs the device into an existing game account on a server; the re-login after a lost
// connection also brings the rewards earned meanwhile.
class ProtocolLogin : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kLogin;

    ProtocolLogin(ServerInfo* server, bool facebookLogin, bool relogin);
    ~ProtocolLogin() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual ServerInfo* getServerInfo() const { return m_server; }
    virtual bool isFacebookLogin() const { return m_facebookLogin; }
    virtual bool isRelogin() const { return m_relogin; }
    // Without one the current player's is sent.
    virtual CCString* getUsername() const { return m_username; }
    virtual void setUsername(CCString* username);
    virtual CCString* getPassword() const { return m_password; }
    virtual void setPassword(CCString* password);
    // Rewards of a re-login reply.
    virtual CCArray* getRewards() const { return m_rewards; }

private:
    void writeCredentials(int32_t loginType);
    // Every feature tip counts as shown for an account new on this device.
    static void markEveryTipShown();

    ServerInfo* m_server;
    bool m_facebookLogin;
    bool m_relogin;
    CCString* m_username = nullptr;
    CCString* m_password = nullptr;
    CCArray* m_rewards;
};
