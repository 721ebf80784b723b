/*
 * Signs the player in by turning an account, a name and password or the selected server into a
 * login or register request. The calls that send one end in connectAndSend(), which opens a new
 * shared connection first. True only means that the request went out; the outcome comes later as a
 * protocol reply. Without a server these calls send nothing and show a message box.
 */
#include "screens/start/StartLogin.h"

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "data/ServerInfoCache.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/StartupPhase.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "model/GamePlatformBridge.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolRegister.h"

namespace {

// For boxes that only inform. It must differ from WelcomePopupLayer::kServerChosenTag (0), whose
// answer stores the box's user data as the selected server.
constexpr int kNoAnswerTag = -1;

void connectAndSend(ServerInfo* server, MIProtocol* request)
{
    // The reset comes first so that the request uses the new connection, not one left by an
    // earlier attempt.
    MISocket::resetShared();
    MISocket::sharedSocket()->connect(server->getIp()->getCString(), server->getPort(), true);
    MI::sharedMI()->sendProtocol(request, true);
    StartupPhase::mark("login sent");
}

}  // namespace

namespace StartLogin {

void showNoServerBox()
{
    CCLog("no game server to connect to");
    MI::sharedMI()->showMessageBox(getString("no_server_list"), 0, 0, nullptr, kNoAnswerTag);
}

bool login(ServerInfo* server, const char* username, const char* password)
{
    if (server == nullptr) {
        showNoServerBox();
        return false;
    }
    auto* request = new ProtocolLogin(server, false, false);
    request->setUsername(CCString::create(username));
    request->setPassword(CCString::create(password));
    connectAndSend(server, request);
    return true;
}

bool registerAccount(ServerInfo* server, bool facebook)
{
    if (server == nullptr) {
        showNoServerBox();
        return false;
    }
    connectAndSend(server, new ProtocolRegister(server, facebook));
    return true;
}

bool loginWithAccount(Account* account)
{
    return login(account->getServerInfo(), account->getUsername()->getCString(), account->getPassword()->getCString());
}

// False does not always mean that the box was shown: the Facebook path ends in false too. The
// account must not be null.
bool loginWithSavedAccount(Account* account)
{
    CCString* facebookId = account->getFacebookId();
    if (facebookId == nullptr || facebookId->length() == 0) return loginWithAccount(account);
    // A Facebook account only chooses its server; the sign-in itself is the platform's.
    selectServer(facebookId->getCString(), account->getServerInfo());
    return false;
}

bool channelLogin()
{
    ServerInfo* server = ServerInfoCache::sharedServerInfoCache()->getSelectedServer();
    if (server == nullptr) {
        showNoServerBox();
        return false;
    }
    connectAndSend(server, new ProtocolLogin(server, false, false));
    return true;
}

// The recommended server serves only a player without a current account.
ServerInfo* defaultServer()
{
    // Null when the current account's server has left the list.
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    return account != nullptr ? account->getServerInfo() : ServerInfoCache::sharedServerInfoCache()->getRecommendedServer();
}

}  // namespace StartLogin
