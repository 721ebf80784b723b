/*
 * Sends an item's id with a count, or the id -1 when there is no item. A success brings an item
 * count, notices, rewards and a result value in this order, stored only once all were read; the
 * not-enough failure brings just the item count. The item is retained from construction to
 * destruction, so it outlives the wait for the reply.
 */
#include "protocol/items/ProtocolUseItem.h"

#include "core/CCArray.h"
#include "data/items/Item.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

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
    buffer->writeInt32(m_item != nullptr ? m_item->getId() : -1);
    buffer->writeInt32(m_count);
}

void ProtocolUseItem::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    DeferredRead itemCount;
    NoticeGroup* notices =
        itemCount.capture(buffer, DeferredRead::kItemCount) ? ProtocolFields::readNotices(buffer) : nullptr;
    CCArray* rewards = CCArray::create();
    bool ok = notices != nullptr && ProtocolRead::rewards(buffer, rewards);
    // The 0 is never stored: ok is false in that case, and the function returns below.
    const int32_t resultValue = ok ? buffer->readInt32() : 0;
    if (!ProtocolFields::readsHeld(this, ok)) {
        if (notices != nullptr) notices->release();
        return;
    }
    itemCount.apply();
    m_noticeGroup = notices;
    // The local array is autoreleased; m_rewards retains the rewards themselves, so they stay as
    // long as this request does.
    m_rewards->addObjectsFromArray(rewards);
    m_resultValue = resultValue;
}

void ProtocolUseItem::onFailure()
{
    if (getErrorCode() != ProtocolFields::kErrorNotEnough) return;
    // Nothing when the record is not there.
    DeferredRead itemCount;
    if (itemCount.capture(getReceiveBuffer(), DeferredRead::kItemCount)) itemCount.apply();
}
