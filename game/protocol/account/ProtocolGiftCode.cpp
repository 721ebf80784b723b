/*
 * Sends the code and keeps the rewards and notices of the reply for the caller to fetch. Both
 * parts must have been read before either is stored.
 */
#include "protocol/account/ProtocolGiftCode.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolGiftCode::ProtocolGiftCode(CCString* giftCode) : m_giftCode(giftCode), m_rewards(new CCArray())
{
    setCode(kCode);
    if (m_giftCode != nullptr) m_giftCode->retain();
}

ProtocolGiftCode::~ProtocolGiftCode()
{
    if (m_giftCode != nullptr) m_giftCode->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
    m_rewards->release();
}

void ProtocolGiftCode::encode()
{
    MIProtocolResponse::encode();
    ProtocolFields::writeString(getSendBuffer(), m_giftCode);
}

void ProtocolGiftCode::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    CCArray* rewards = CCArray::create();
    const bool ok = ProtocolRead::rewards(buffer, rewards);
    // The notices are tried only after whole rewards, so a null group stands for a failure in
    // either part.
    NoticeGroup* notices = ok ? ProtocolFields::readNotices(buffer) : nullptr;
    if (!ProtocolFields::readsHeld(this, notices != nullptr)) {
        // Nothing else owns the group at this point, so it is released before leaving.
        if (notices != nullptr) notices->release();
        return;
    }
    m_rewards->addObjectsFromArray(rewards);
    // The member takes over the reference, which the destructor gives back.
    m_noticeGroup = notices;
}
