/*
 * Encodes a forwarding request as box, mail id, recipient id and note, in that order after the
 * base part. The objects are retained at construction because encode reads them later, and the
 * destructor gives back each reference that was taken.
 */
#include "protocol/mail/ProtocolForwardMail.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/mail/Mail.h"
#include "protocol/ProtocolFields.h"

ProtocolForwardMail::ProtocolForwardMail(int32_t box, Mail* mail, Player* recipient, CCString* note)
    : m_box(box), m_mail(mail), m_recipient(recipient), m_note(note)
{
    setCode(kCode);
    if (m_mail != nullptr) m_mail->retain();
    if (m_recipient != nullptr) m_recipient->retain();
    if (m_note != nullptr) m_note->retain();
}

ProtocolForwardMail::~ProtocolForwardMail()
{
    if (m_mail != nullptr) m_mail->release();
    if (m_recipient != nullptr) m_recipient->release();
    if (m_note != nullptr) m_note->release();
}

void ProtocolForwardMail::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_box);
    buffer->writeInt64(m_mail->getMailId());
    buffer->writeInt64(m_recipient->getPlayerId());
    // The note is the one optional field, so its pointer is handed on as it is, without being
    // dereferenced here.
    ProtocolFields::writeString(buffer, m_note);
}
