#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class ServerInfo;

// Creates a new game account on a server and signs the device in with it.
class ProtocolRegister : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kRegister;

    ProtocolRegister(ServerInfo* server, bool facebookLogin);
    ~ProtocolRegister() override;

    void encode() override;
    void onSuccess() override;

    virtual ServerInfo* getServerInfo() const { return m_server; }
    virtual bool isFacebookLogin() const { return m_facebookLogin; }

private:
    ServerInfo* m_server;
    bool m_facebookLogin;
};
