/*
 * Sends an item id with a count and turns the reply into rewards, notices and a result value. On
 * success the item count record is held back as raw bytes, and it and the members are updated only
 * once the later reads held. A not-enough failure carries the same kind of record, which is
 * applied directly.
 */
#include "protocol/ProtocolUseItem.h"

#include "core/CCArray.h"
#include "data/Item.h"
#include "framework/net/MISocketBuffer.h"
#include "model/NoticeGroup.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

ProtocolUseItem::ProtocolUseItem(Item* item, int32_t count)
    : m_item(item), m_count(count), m_rewards(new CCArray())
{
    setCode(kCode);
    if (m_item != nullptr) m_item->retain();
}

ProtocolUseItem::~ProtocolUseItem()
{
    if (m_item != nullptr) m_item->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
    m_rewards->release();
}

void ProtocolUseItem::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    // Without an item the id is sent as -1.
    buffer->writeInt32(m_item != nullptr ? m_item->getId() : -1);
    buffer->writeInt32(m_count);
}

void ProtocolUseItem::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    MISocketBuffer* itemCount = ProtocolFields::takeBytes(buffer, ProtocolFields::kCountRecordBytes);
    NoticeGroup* notices = itemCount != nullptr ? ProtocolFields::readNotices(buffer) : nullptr;
    CCArray* rewards = CCArray::create();
    // A null from an earlier step stops the later reads, so the reward list is not read from the
    // wrong position.
    bool ok = notices != nullptr && ProtocolFields::readRewardList(buffer, rewards);
    const int32_t resultValue = ok ? buffer->readInt32() : 0;
    if (!ProtocolFields::readsHeld(this, ok)) {
        // Leaving early, this method still owns the held bytes and the notices, and either may be
        // null.
        ProtocolFields::dropTaken(itemCount);
        if (notices != nullptr) notices->release();
        return;
    }
    ProtocolFields::applyTaken(itemCount, &Player::readItemCount);
    // Takes over the reference from readNotices, which the destructor releases.
    m_noticeGroup = notices;
    m_rewards->addObjectsFromArray(rewards);
    m_resultValue = resultValue;
}

void ProtocolUseItem::onFailure()
{
    if (getErrorCode() != ProtocolFields::kErrorNotEnough) return;
    // Null when the record is not there.
    ProtocolFields::applyTaken(
        ProtocolFields::takeBytes(getReceiveBuffer(), ProtocolFields::kCountRecordBytes),
        &Player::readItemCount);
}

// The asking object of the reply.
CCObject* ProtocolUseItem::getRequester() const
{
    return m_requester;
}

void ProtocolUseItem::setRequester(CCObject* requester)
{
    m_requester = requester;
}
