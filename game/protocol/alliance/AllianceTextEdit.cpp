/*
 * Writes the text after the base's fields and holds it until destruction, so that subclasses can
 * still use it when the reply arrives. A null text is allowed.
 */
#include "protocol/alliance/AllianceTextEdit.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolFields.h"

AllianceTextEdit::AllianceTextEdit(int32_t code, Alliance* alliance, CCString* text)
    : AllianceEditRequest(code, alliance), m_text(text)
{
    if (m_text != nullptr) m_text->retain();
}

AllianceTextEdit::~AllianceTextEdit()
{
    if (m_text != nullptr) m_text->release();
}

void AllianceTextEdit::encode()
{
    AllianceEditRequest::encode();
    ProtocolFields::writeString(getSendBuffer(), m_text);
}
