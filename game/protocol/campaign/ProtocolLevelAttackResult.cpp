/*
 * Sends a report of the current fight and reads back experience, notices and the hero block.
 * Experience and notices wait in locals until the whole reply is accepted, while the hero changes
 * as soon as its block is read.
 */
#include "protocol/campaign/ProtocolLevelAttackResult.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/campaign/LevelCombatData.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/campaign/FightReport.h"

ProtocolLevelAttackResult::~ProtocolLevelAttackResult()
{
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolLevelAttackResult::encode()
{
    ProtocolFightRequest::encode();
    FightReport::of(LevelCombatData::sharedLevelCombatData()).write(getSendBuffer());
}

void ProtocolLevelAttackResult::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int64_t exp = buffer->readInt64();
    // Notices apply to the player as they are read.
    NoticeGroup* notices = ModelRead::intact(buffer) ? ProtocolFields::readNotices(buffer) : nullptr;
    // The hero block follows the notices, so it is read only when they were; true keeps the old
    // level and skill points.
    const bool ok = notices != nullptr && readHeroProgress(buffer, true);
    if (ProtocolFields::readsHeld(this, ok)) {
        setExpGained(exp);
        assignRetained(m_noticeGroup, notices);
    }
    if (notices != nullptr) notices->release();
}
