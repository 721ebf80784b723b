/*
 * Sends the client header, login type and platform identity, then turns the reply into the new
 * shared player. The account for the server is added to the cache and saved only after the whole
 * player was read, so a failed read changes neither the player nor the stored accounts.
 */
#include "protocol/account/ProtocolRegister.h"

#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "framework/Profile.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/ProtocolFields.h"

ProtocolRegister::ProtocolRegister(ServerInfo* server, bool facebookLogin)
    : m_server(server), m_facebookLogin(facebookLogin)
{
    setCode(kCode);
    if (m_server != nullptr) m_server->retain();
}

ProtocolRegister::~ProtocolRegister()
{
    if (m_server != nullptr) m_server->release();
}

// The login type decides how many strings follow the Facebook id: type 3 adds user id and token,
// type 9 the user id alone. The Facebook id is written in either case, as a null string without a
// Facebook login, which keeps its place in the message.
void ProtocolRegister::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    Profile* profile = Profile::sharedProfile();
    const int32_t loginType = profile->getLoginType();
    ProtocolFields::writeClientHeader(buffer);
    buffer->writeInt32(loginType);
    ProtocolFields::writeString(buffer, m_facebookLogin ? profile->getFacebookId() : nullptr);
    // Every channel platform sends its user id; type 3 also its token.
    const bool sendsUserId = (loginType >= 2 && loginType <= 3) || (loginType >= 9 && loginType <= 11) ||
                             ProtocolFields::identifiesByPlatformUserId(loginType);
    if (sendsUserId) ProtocolFields::writeString(buffer, profile->getPlatformUserId());
    if (loginType == 3) ProtocolFields::writeString(buffer, profile->getPlatformToken());
}

void ProtocolRegister::onSuccess()
{
    Player* player = Player::create();
    const bool ok = player->readFromBuffer(getReceiveBuffer());
    if (!ProtocolFields::readsHeld(this, ok)) {
        player->release();
        return;
    }
    Player::setSharedPlayer(player);
    // Drops the reference create() gave this method.
    player->release();
    AccountCache* accounts = AccountCache::sharedAccountCache();
    accounts->findOrAddAccount(m_server);
    if (m_facebookLogin) accounts->getCurrentAccount()->setFacebookId(Profile::sharedProfile()->getFacebookId());
    // Saving comes last so that the Facebook id is stored too.
    accounts->save();
}
