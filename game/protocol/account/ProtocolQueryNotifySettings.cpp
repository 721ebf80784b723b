/*
 * Keeps the settings string of the reply for the life of the object. The string arrives with a
 * reference, so it is either stored without a retain or released at once.
 */
#include "protocol/account/ProtocolQueryNotifySettings.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolFields.h"

ProtocolQueryNotifySettings::~ProtocolQueryNotifySettings()
{
    if (m_settings != nullptr) m_settings->release();
}

void ProtocolQueryNotifySettings::onSuccess()
{
    CCString* settings = getReceiveBuffer()->readString();
    if (!ProtocolFields::readsHeld(this, true)) {
        settings->release();
        return;
    }
    m_settings = settings;
}
