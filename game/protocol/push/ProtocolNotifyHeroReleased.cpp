/*
 * Reads the name into m_name and then clears the captured flag on the player's hero.
 */
#include "protocol/push/ProtocolNotifyHeroReleased.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyHeroReleased::ProtocolNotifyHeroReleased(MISocketBuffer* buffer) : MIProtocolNotify(buffer)
{
    setCode(kCode);
}

ProtocolNotifyHeroReleased::~ProtocolNotifyHeroReleased()
{
    if (m_name != nullptr) m_name->release();
}

void ProtocolNotifyHeroReleased::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // A failed read returns before the hero is looked up, so its flag stays as it was.
    if (!ProtocolRead::named(buffer, m_name)) return;
    if (Hero* hero = ProtocolRead::hero(kCode)) hero->setCaptured(false);
}
