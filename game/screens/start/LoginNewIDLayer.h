#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/start/StartPopupLayer.h"

class MIEditBox;
class MILabelTTF;
class ServerInfo;

// Logs in on a chosen server with an e-mail address and a password typed by the player. It stays
// open after sending: the welcome popup below takes the reply.
class LoginNewIDLayer : public StartPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kEmailLogin;

    // The server the list's row chose; retained. Autoreleased.
    static LoginNewIDLayer* create(ServerInfo* server);

    explicit LoginNewIDLayer(ServerInfo* server);
    ~LoginNewIDLayer() override;

    bool show(int argument) override;
    void onOkButton(CCObject* sender = nullptr);

    ServerInfo* getServer() { return m_server; }
    MIEditBox* getEmailBox() { return m_emailBox; }
    MIEditBox* getPasswordBox() { return m_passwordBox; }

private:
    MILabelTTF* m_serverNameLabel = nullptr;
    ServerInfo* m_server;
    MIEditBox* m_emailBox = nullptr;
    MIEditBox* m_passwordBox = nullptr;
};
