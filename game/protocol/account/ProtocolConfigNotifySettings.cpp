/*
 * Sends the settings string after the base class's part and holds a reference to it from
 * construction to destruction. A null string is accepted and handed to writeString as it is.
 */
#include "protocol/account/ProtocolConfigNotifySettings.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolFields.h"

ProtocolConfigNotifySettings::ProtocolConfigNotifySettings(CCString* settings) : m_settings(settings)
{
    setCode(kCode);
    if (m_settings != nullptr) m_settings->retain();
}

ProtocolConfigNotifySettings::~ProtocolConfigNotifySettings()
{
    if (m_settings != nullptr) m_settings->release();
}

void ProtocolConfigNotifySettings::encode()
{
    MIProtocolResponse::encode();
    ProtocolFields::writeString(getSendBuffer(), m_settings);
}
