/*
 * Sends a shop item id with a use-now flag; setShopItemId() has to come before encode(), or -1
 * goes out. A success carries a property update, a purchase count and notices, and the count is
 * applied only once all three were read. The not-enough failure carries an update and optional
 * notices, the time mismatch an item count.
 */
#include "protocol/items/ProtocolPurchase.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolFields.h"

ProtocolPurchase::ProtocolPurchase(bool useNow) : m_useNow(useNow)
{
    setCode(kCode);
}

ProtocolPurchase::~ProtocolPurchase()
{
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolPurchase::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_shopItemId);
    buffer->writeInt32(m_useNow ? 1 : 0);
}

void ProtocolPurchase::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    bool ok = ProtocolFields::readPropertyUpdate(buffer) != -1;
    DeferredRead purchaseCount;
    // Each part starts where the previous one ends, so reading stops at the first that fails and
    // notices stays null.
    NoticeGroup* notices = ok && purchaseCount.capture(buffer, DeferredRead::kPurchaseCount)
                               ? ProtocolFields::readNotices(buffer)
                               : nullptr;
    ok = ok && notices != nullptr;
    if (!ProtocolFields::readsHeld(this, ok)) {
        // The notices may have been read even though the reply did not hold; m_noticeGroup does
        // not take them over then, so their reference ends here.
        if (notices != nullptr) notices->release();
        return;
    }
    purchaseCount.apply();
    m_noticeGroup = notices;
}

void ProtocolPurchase::onFailure()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (getErrorCode() == ProtocolFields::kErrorNotEnough) {
        if (ProtocolFields::readPropertyUpdate(buffer) == -1) return;
        const int32_t hasNotices = buffer->readInt32();
        // Only the flag 1 is followed by notices; with another value the reply ends here and
        // m_noticeGroup is left alone.
        if (buffer->isOverrun() || hasNotices != 1) return;
        NoticeGroup* notices = ProtocolFields::readNotices(buffer);
        if (!ProtocolFields::readsHeld(this, notices != nullptr)) {
            if (notices != nullptr) notices->release();
            return;
        }
        m_noticeGroup = notices;
    } else if (getErrorCode() == ProtocolFields::kErrorTimeMismatch) {
        // Nothing when the record is not there.
        DeferredRead itemCount;
        if (itemCount.capture(buffer, DeferredRead::kItemCount)) itemCount.apply();
    }
}
