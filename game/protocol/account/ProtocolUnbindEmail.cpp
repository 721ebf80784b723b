#include "protocol/account/ProtocolUnbindEmail.h"

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/ProtocolFields.h"

ProtocolUnbindEmail::ProtocolUnbindEmail(CCString* password) : m_password(password)
{
    setCode(kCode);
    if (m_password != nullptr) m_password->retain();
    m_account = AccountCache::sharedAccountCache()->getCurrentAccount();
    if (m_account != nullptr) m_account->retain();
}

ProtocolUnbindEmail::~ProtocolUnbindEmail()
{
    if (m_password != nullptr) m_password->release();
    if (m_newUsername != nullptr) m_newUsername->release();
    if (m_account != nullptr) m_account->release();
}

void ProtocolUnbindEmail::encode()
{
    MIProtocolResponse::encode();
    ProtocolFields::writeString(getSendBuffer(), m_password);
}

void ProtocolUnbindEmail::onSuccess()
{
    CCString* username = getReceiveBuffer()->readString();
    if (!ProtocolFields::readsHeld(this, true)) {
        username->release();
        return;
    }
    m_newUsername = username;
    AccountCache* accounts = AccountCache::sharedAccountCache();
    if (accounts->getCurrentAccount() != m_account) {
        CCLog("unbinding reply for an account that is no longer current, ignored");
        return;
    }
    Player::sharedPlayer()->setUsername(username);
    if (Account* account = m_account) {
        account->setUsername(username);
        accounts->save();
    }
}
