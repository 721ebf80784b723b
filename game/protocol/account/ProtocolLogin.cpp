/*
 * Builds the sign-in request and turns its reply into the current player. The request is a common
 * header followed by credentials, whose form depends on the Facebook flag, the re-login flag and
 * the login type. The reply is read into a new player, which replaces the current one only when
 * everything was read; the saved account of the server is then found or added, brought up to date
 * and stored.
 */
#include "protocol/account/ProtocolLogin.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Scroll.h"
#include "data/items/ScrollCache.h"
#include "framework/Profile.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

namespace {

// Channel platforms that answer a missing account with their user id.
bool repliesPlatformUserId(int32_t loginType)
{
    return loginType == 2 || loginType == 8;
}

// Record must be the real element type of the array, as the cast is not checked. The offset shifts
// the ids of one kind of record into their own range: with 400001, id 5 is kept as tip 400006. A
// null array adds nothing.
template <class Record>
void addShownTipsOf(Account* account, CCArray* records, int32_t offset)
{
    if (records == nullptr) return;
    for (unsigned int i = 0; i < records->count(); ++i) {
        account->addShownTip(static_cast<Record*>(records->objectAtIndex(i))->getId() + offset);
    }
}

}  // namespace

ProtocolLogin::ProtocolLogin(ServerInfo* server, bool facebookLogin, bool relogin)
    : m_server(server), m_facebookLogin(facebookLogin), m_relogin(relogin), m_rewards(new CCArray())
{
    setCode(kCode);
    if (m_server != nullptr) m_server->retain();
}

ProtocolLogin::~ProtocolLogin()
{
    if (m_server != nullptr) m_server->release();
    if (m_username != nullptr) m_username->release();
    if (m_password != nullptr) m_password->release();
    m_rewards->release();
}

void ProtocolLogin::setUsername(CCString* username)
{
    assignRetained(m_username, username);
}

void ProtocolLogin::setPassword(CCString* password)
{
    assignRetained(m_password, password);
}

void ProtocolLogin::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    const int32_t loginType = Profile::sharedProfile()->getLoginType();
    ProtocolFields::writeClientHeader(buffer);
    buffer->writeInt32(loginType);
    buffer->writeInt32(m_facebookLogin ? 1 : 0);
    buffer->writeInt32(m_relogin ? 1 : 0);
    // Sending needs a server, although the constructor accepts null.
    buffer->writeInt32(m_server->getId());
    writeCredentials(loginType);
}

// Writes one of three forms, and the first that matches wins. The Facebook flag is tested first,
// so such a login sends the Facebook id alone, even as a re-login. Next come user name and
// password, and last the platform's user id, token or both.
void ProtocolLogin::writeCredentials(int32_t loginType)
{
    MISocketBuffer* buffer = getSendBuffer();
    Profile* profile = Profile::sharedProfile();
    if (m_facebookLogin) {
        ProtocolFields::writeString(buffer, profile->getFacebookId());
        return;
    }
    // A re-login always uses the saved credentials, whatever platform signed the account in.
    if (m_relogin || loginType < 2) {
        Player* player = Player::sharedPlayer();
        CCString* username = m_username;
        CCString* password = m_password;
        // Each value falls back separately: with only a password set, the user name still comes
        // from the current player.
        if (username == nullptr && player != nullptr) username = player->getUsername();
        if (password == nullptr && player != nullptr) password = player->getPassword();
        ProtocolFields::writeString(buffer, username);
        ProtocolFields::writeString(buffer, password);
        if (m_relogin) {
            // A re-login follows a login, which left its saved account current.
            buffer->writeInt32(AccountCache::sharedAccountCache()->getCurrentAccount()->isGameRated());
        }
        return;
    }
    // Type 2 sends its token alone.
    const bool userIdAndToken = loginType == 3 || (loginType >= 9 && loginType <= 11);
    // Types 3 and 9 to 11 send user id, then token. Type 10, for example, passes both tests and
    // writes two strings.
    if (userIdAndToken || ProtocolFields::identifiesByPlatformUserId(loginType)) {
        ProtocolFields::writeString(buffer, profile->getPlatformUserId());
    }
    if (userIdAndToken || loginType == 2) ProtocolFields::writeString(buffer, profile->getPlatformToken());
}

void ProtocolLogin::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Profile* profile = Profile::sharedProfile();
    Player* player = Player::create();
    bool ok = player->readFromBuffer(buffer);
    CCString* platformUserId = nullptr;
    // The optional parts depend on how the request was sent: the user id follows the player only
    // for type 2 without re-login, the rewards only on a re-login. At most one of them is read,
    // and a wrong condition here would put the reads out of step with the reply.
    if (ok && !m_relogin && profile->getLoginType() == 2) platformUserId = buffer->readString();
    CCArray* rewards = CCArray::create();
    if (ok && m_relogin) ok = ProtocolRead::rewards(buffer, rewards);
    if (!ProtocolFields::readsHeld(this, ok)) {
        // The current player stays as it was.
        player->release();
        if (platformUserId != nullptr) platformUserId->release();
        return;
    }

    Player::setSharedPlayer(player);
    // The shared player stays alive after this release and is used again below.
    player->release();
    if (platformUserId != nullptr) {
        profile->setPlatformUserId(platformUserId);
        platformUserId->release();
    }
    AccountCache* accounts = AccountCache::sharedAccountCache();
    // Must come before the lines below, which work on the current account. False means the account
    // was not saved on this device before, and its tips are then marked.
    const bool saved = accounts->findOrAddAccount(m_server);
    if (m_facebookLogin) accounts->getCurrentAccount()->setFacebookId(player->getFacebookId());
    if (!saved) markEveryTipShown();
    // Comes after the Facebook id and the tips were set, so that both are stored.
    accounts->save();
    m_rewards->addObjectsFromArray(rewards);
}

// Works on the current account, so the account must have been found or added first. Feature tips
// keep their own ids, the two loops add 4 and 8 fixed ids, and scrolls and campaign enemies are
// shifted by their offsets; an enemy with id 2 becomes tip 300003.
void ProtocolLogin::markEveryTipShown()
{
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    addShownTipsOf<FeatureTipGroup>(account,
                                    FeatureUnlockCache::sharedFeatureUnlockCache()->getFeatureTipGroups(), 0);
    for (int32_t id = 100001; id <= 100004; ++id) account->addShownTip(id);
    for (int32_t id = 200001; id <= 200008; ++id) account->addShownTip(id);
    addShownTipsOf<Scroll>(account, ScrollCache::sharedScrollCache()->getScrolls(), 400001);
    addShownTipsOf<CampaignEnemy>(
        account, CampaignEnemyCache::sharedCampaignEnemyCache()->getCampaignEnemies(), 300001);
}

void ProtocolLogin::onFailure()
{
    // Only a missing account on type 2 or 8 has a user id to read; every other failure leaves the
    // reply and the profile alone.
    if (getErrorCode() != ProtocolFields::kErrorAccountMissing ||
        !repliesPlatformUserId(Profile::sharedProfile()->getLoginType()))
        return;
    CCString* platformUserId = getReceiveBuffer()->readString();
    if (ProtocolFields::readsHeld(this, true)) Profile::sharedProfile()->setPlatformUserId(platformUserId);
    // Given back on both paths, whether or not the profile took the string.
    platformUserId->release();
}
