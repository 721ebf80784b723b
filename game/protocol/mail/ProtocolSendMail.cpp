/*
 * Encodes a new mail as recipient id, title and content after the base part. Each of the three
 * objects may be null; those present are retained until destruction, since encode runs after the
 * constructor has returned.
 */
#include "protocol/mail/ProtocolSendMail.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

ProtocolSendMail::ProtocolSendMail(Player* recipient, CCString* title, CCString* content)
    : m_recipient(recipient), m_title(title), m_content(content)
{
    setCode(kCode);
    if (m_recipient != nullptr) m_recipient->retain();
    if (m_title != nullptr) m_title->retain();
    if (m_content != nullptr) m_content->retain();
}

ProtocolSendMail::~ProtocolSendMail()
{
    if (m_recipient != nullptr) m_recipient->release();
    if (m_title != nullptr) m_title->release();
    if (m_content != nullptr) m_content->release();
}

void ProtocolSendMail::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    // Without a recipient the mail goes to the whole alliance, which is written as id -1.
    buffer->writeInt64(m_recipient != nullptr ? m_recipient->getPlayerId() : -1);
    ProtocolFields::writeString(buffer, m_title);
    ProtocolFields::writeString(buffer, m_content);
}
