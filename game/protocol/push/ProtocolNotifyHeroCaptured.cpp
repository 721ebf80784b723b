/*
 * Reads the name into m_name, then marks the player's hero as captured; a failed read leaves the
 * hero untouched.
 */
#include "protocol/push/ProtocolNotifyHeroCaptured.h"

#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyHeroCaptured::ProtocolNotifyHeroCaptured(MISocketBuffer* buffer) : MIProtocolNotify(buffer)
{
    setCode(kCode);
}

ProtocolNotifyHeroCaptured::~ProtocolNotifyHeroCaptured()
{
    if (m_name != nullptr) m_name->release();
}

void ProtocolNotifyHeroCaptured::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!ProtocolRead::named(buffer, m_name)) return;
    if (Hero* hero = ProtocolRead::hero(kCode)) {
        hero->setCaptured(true);
        // The push carries no time of capture, so the moment of reading is used.
        hero->setCaptureTime(currentTimeMillis());
    }
}
