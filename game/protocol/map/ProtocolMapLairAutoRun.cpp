/*
 * Asks the server to settle a fight for an army and takes in the result. The request is the base's
 * fight part followed by the army's location. The reply is read strictly in field order, and
 * experience, badge count, notices and loot wait in locals until readsHeld accepts the read.
 */
#include "protocol/map/ProtocolMapLairAutoRun.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "model/campaign/LevelCombatData.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"
#include "protocol/army/ProtocolArmyRequest.h"

namespace {
constexpr int32_t kLairFight = 1;
}

ProtocolMapLairAutoRun::ProtocolMapLairAutoRun(TroopArmy* army) : ProtocolFightRequest(kCode), m_army(army)
{
    if (m_army != nullptr) m_army->retain();
}

ProtocolMapLairAutoRun::~ProtocolMapLairAutoRun()
{
    if (m_army != nullptr) m_army->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolMapLairAutoRun::encode()
{
    ProtocolFightRequest::encode();
    ProtocolArmyRequest::writeLocation(getSendBuffer(), m_army);
}

void ProtocolMapLairAutoRun::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    const bool counted = player->readPropertyUpdate(buffer) >= 0 && player->readItemCount(buffer);
    // Read even when counted is false; ok is then false too.
    const int64_t exp = buffer->readInt64();
    const int32_t lairBadge = buffer->readInt32();
    // A failed step leaves notices null, and that null stops the reward and hero reads below.
    NoticeGroup* notices =
        counted && ModelRead::intact(buffer) ? ProtocolFields::readNotices(buffer) : nullptr;
    CCArray* loot = CCArray::create();
    const bool ok =
        notices != nullptr && ProtocolRead::rewards(buffer, loot) && readHeroProgress(buffer, true);
    if (ProtocolFields::readsHeld(this, ok)) {
        setExpGained(exp);
        player->setLairBadgeCount(lairBadge);
        assignRetained(m_noticeGroup, notices);
        installServerFight(nullptr, kLairFight, loot);
    }
    // The message keeps its own hold through assignRetained, so the reference from readNotices is
    // dropped on both paths.
    if (notices != nullptr) notices->release();
}
