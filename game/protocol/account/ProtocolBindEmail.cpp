/*
 * Sends an e-mail address and a password and, on success, copies both into the current player and
 * the current saved account. The rewards are read into a local array first, so a reply that does
 * not hold leaves the stored rewards, the player and the account as they were.
 */
#include "protocol/account/ProtocolBindEmail.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

// Either string may be null. The array comes from new and so is already owned, which is why only
// the strings are retained.
ProtocolBindEmail::ProtocolBindEmail(CCString* email, CCString* password)
    : m_email(email), m_password(password), m_rewards(new CCArray())
{
    setCode(kCode);
    if (m_email != nullptr) m_email->retain();
    if (m_password != nullptr) m_password->retain();
}

ProtocolBindEmail::~ProtocolBindEmail()
{
    if (m_email != nullptr) m_email->release();
    if (m_password != nullptr) m_password->release();
    m_rewards->release();
}

void ProtocolBindEmail::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    ProtocolFields::writeString(buffer, m_email);
    ProtocolFields::writeString(buffer, m_password);
}

void ProtocolBindEmail::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    CCArray* rewards = CCArray::create();
    bool ok = ProtocolRead::rewards(buffer, rewards);
    // Notices come only with rewards.
    if (ok && rewards->count() > 0) {
        // The notices are read only to check that the rest of the reply is whole, then released;
        // null means they could not be read.
        NoticeGroup* notices = ProtocolFields::readNotices(buffer);
        ok = notices != nullptr;
        if (notices != nullptr) notices->release();
    }
    if (!ProtocolFields::readsHeld(this, ok)) return;
    m_rewards->addObjectsFromArray(rewards);
    Player* player = Player::sharedPlayer();
    // The reply carries no count, so it is raised by one here.
    player->setEmailBindCount(player->getEmailBindCount() + 1);
    player->setUsername(m_email);
    player->setPassword(m_password);
    AccountCache* accounts = AccountCache::sharedAccountCache();
    Account* account = accounts->getCurrentAccount();
    account->setUsername(m_email);
    account->setPassword(m_password);
    // Saved last, so the stored account has both new values.
    accounts->save();
}
