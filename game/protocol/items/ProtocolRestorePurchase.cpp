/*
 * Reads rewards, optional notices and the charged gold, and stores them only if the reads held.
 */
#include "protocol/items/ProtocolRestorePurchase.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolRestorePurchase::ProtocolRestorePurchase() : m_rewards(new CCArray())
{
    setCode(kCode);
}

ProtocolRestorePurchase::~ProtocolRestorePurchase()
{
    m_rewards->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolRestorePurchase::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // Autoreleased, so the early return below has to release the notices only.
    CCArray* rewards = CCArray::create();
    bool ok = ProtocolRead::rewards(buffer, rewards);
    const int32_t hasNotices = ok ? buffer->readInt32() : 0;
    NoticeGroup* notices = nullptr;
    // With the flag 0 no notices follow, ok stays true and the gold comes right after the flag.
    // With 1 the notices must be readable, or the whole reply is dropped.
    if (ok && !buffer->isOverrun() && hasNotices == 1) {
        notices = ProtocolFields::readNotices(buffer);
        ok = notices != nullptr;
    }
    const int32_t goldCharged = ok ? buffer->readInt32() : 0;
    if (!ProtocolFields::readsHeld(this, ok)) {
        if (notices != nullptr) notices->release();
        return;
    }
    m_rewards->addObjectsFromArray(rewards);
    m_noticeGroup = notices;
    Player::sharedPlayer()->setGoldCharged(goldCharged);
}
