/*
 * Sends the id of one mail and, on success, reads the notices in the reply and keeps the group for
 * whoever handles the finished request. Mail and notice group are reference counted: each is held
 * from the moment it is stored until it is replaced or the destructor runs.
 */
#include "protocol/mail/ProtocolClaimMailReward.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/mail/Mail.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"

ProtocolClaimMailReward::ProtocolClaimMailReward(Mail* mail) : m_mail(mail)
{
    setCode(kCode);
    if (m_mail != nullptr) m_mail->retain();
}

ProtocolClaimMailReward::~ProtocolClaimMailReward()
{
    if (m_mail != nullptr) m_mail->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolClaimMailReward::setMail(Mail* mail)
{
    assignRetained(m_mail, mail);
}

void ProtocolClaimMailReward::setNoticeGroup(NoticeGroup* group)
{
    assignRetained(m_noticeGroup, group);
}

void ProtocolClaimMailReward::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(m_mail->getMailId());
}

void ProtocolClaimMailReward::onSuccess()
{
    // Each notice is applied as it is read; one that cannot be read ends the reply there.
    NoticeGroup* notices = ProtocolFields::readNotices(getReceiveBuffer());
    if (ProtocolFields::readsHeld(this, notices != nullptr)) setNoticeGroup(notices);
    // The setter takes a reference of its own, so the one that came from readNotices is given back
    // here whether or not the group was kept.
    if (notices != nullptr) notices->release();
}
