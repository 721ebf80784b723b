/*
 * Sends the gift's id and reads badge counters, gift level, gift experience, rewards and notices,
 * in that order. All but the notices are held back until intact() agrees, then applied together.
 * Two of the failures also update the gift, so that the list matches the server.
 */
#include "protocol/alliance/ProtocolAllianceClaimGift.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/alliance/Alliance.h"
#include "model/alliance/AllianceGift.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ReplyReader.h"
#include "protocol/alliance/AllianceRecords.h"

// The new array already carries the message's reference; the other three objects are retained to
// get one, and the destructor drops one from each.
ProtocolAllianceClaimGift::ProtocolAllianceClaimGift(Alliance* alliance, AllianceGift* gift)
    : m_alliance(alliance), m_gift(gift), m_rewards(new CCArray()), m_noticeGroup(NoticeGroup::create())
{
    setCode(kCode);
    m_alliance->retain();
    m_gift->retain();
    m_noticeGroup->retain();
}

ProtocolAllianceClaimGift::~ProtocolAllianceClaimGift()
{
    m_alliance->release();
    m_gift->release();
    m_rewards->release();
    m_noticeGroup->release();
}

void ProtocolAllianceClaimGift::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_gift->getId());
}

void ProtocolAllianceClaimGift::onSuccess()
{
    ReplyReader reply(this);
    MISocketBuffer* buffer = reply.buffer();
    AllianceRecords records(reply);
    records.read(AllianceRecords::kBadgeCounts);
    const int32_t giftLevel = buffer->readInt32();
    const int64_t giftExperience = buffer->readInt64();
    CCArray* rewards = CCArray::create();
    reply.readRewards(rewards);
    if (!reply.intact()) return;

    // These changes stay even if the notice list read at the end turns out cut.
    m_gift->setClaimed(true);
    records.applyTo(m_alliance);
    m_alliance->setGiftLevel(giftLevel);
    m_alliance->setGiftExperience(giftExperience);
    m_rewards->addObjectsFromArray(rewards);
    // Notices apply to the player while they are read, so they come last: a cut notice list
    // stops there and the base turns the exchange into a failure.
    reply.finishWith(m_noticeGroup->readFromBuffer(buffer));
}

// Other errors leave the gift unchanged.
void ProtocolAllianceClaimGift::onFailure()
{
    if (getErrorCode() == kErrorAlreadyClaimed) m_gift->setClaimed(true);
    if (getErrorCode() == kErrorExpired) m_gift->setTime(0);
}
