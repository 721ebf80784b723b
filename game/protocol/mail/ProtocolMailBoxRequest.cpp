/*
 * Writes the box and then the mail id after the base part. The mail is retained for the life of
 * the request, so subclasses can still use the object when the reply arrives.
 */
#include "protocol/mail/ProtocolMailBoxRequest.h"

#include "framework/net/MISocketBuffer.h"
#include "model/mail/Mail.h"

ProtocolMailBoxRequest::ProtocolMailBoxRequest(int32_t code, int32_t box, Mail* mail)
    : m_box(box), m_mail(mail)
{
    setCode(code);
    m_mail->retain();
}

ProtocolMailBoxRequest::~ProtocolMailBoxRequest()
{
    m_mail->release();
}

void ProtocolMailBoxRequest::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_box);
    buffer->writeInt64(m_mail->getMailId());
}
