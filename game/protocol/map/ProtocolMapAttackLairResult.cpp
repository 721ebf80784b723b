/*
 * Reports the fight held by the shared LevelCombatData and takes in what it earned. The reply is
 * read in wire order: property update, experience, lair badge, notices, hero progress. Experience,
 * badge and notice group are stored only at the end, if all of it could be read.
 */
#include "protocol/map/ProtocolMapAttackLairResult.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/campaign/LevelCombatData.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/campaign/FightReport.h"

ProtocolMapAttackLairResult::~ProtocolMapAttackLairResult()
{
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolMapAttackLairResult::encode()
{
    ProtocolFightRequest::encode();
    FightReport::of(LevelCombatData::sharedLevelCombatData()).write(getSendBuffer());
}

void ProtocolMapAttackLairResult::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // A failed update does not stop the next two reads; it is remembered and keeps the notices
    // from being read and applied.
    const bool updated = ProtocolFields::readPropertyUpdate(buffer) >= 0;
    const int64_t exp = buffer->readInt64();
    const int32_t lairBadge = buffer->readInt32();
    // Notices apply to the player as they are read.
    NoticeGroup* notices =
        updated && ModelRead::intact(buffer) ? ProtocolFields::readNotices(buffer) : nullptr;
    // Hero progress lies behind the notices, so it is not read without them.
    const bool ok = notices != nullptr && readHeroProgress(buffer, true);
    if (ProtocolFields::readsHeld(this, ok)) {
        setExpGained(exp);
        Player::sharedPlayer()->setLairBadgeCount(lairBadge);
        assignRetained(m_noticeGroup, notices);
    }
    // The member took its own reference if the group was kept, so the local one is dropped either
    // way.
    if (notices != nullptr) notices->release();
}
