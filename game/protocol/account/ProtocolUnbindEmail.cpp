/*
 * Sends the password and reads back the new user name, which goes to the message, the shared
 * player and the current cached account before the cache is saved.
 */
#include "protocol/account/ProtocolUnbindEmail.h"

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
}

ProtocolUnbindEmail::~ProtocolUnbindEmail()
{
    if (m_password != nullptr) m_password->release();
    if (m_newUsername != nullptr) m_newUsername->release();
}

void ProtocolUnbindEmail::encode()
{
    MIProtocolResponse::encode();
    ProtocolFields::writeString(getSendBuffer(), m_password);
}

void ProtocolUnbindEmail::onSuccess()
{
    // The string read here is owned by this method: it is released on failure, or handed to
    // m_newUsername and released by the destructor.
    CCString* username = getReceiveBuffer()->readString();
    // readString() reports no result of its own, so true leaves the verdict to readsHeld().
    if (!ProtocolFields::readsHeld(this, true)) {
        username->release();
        return;
    }
    m_newUsername = username;
    Player::sharedPlayer()->setUsername(username);
    AccountCache* accounts = AccountCache::sharedAccountCache();
    accounts->getCurrentAccount()->setUsername(username);
    accounts->save();
}
