/*
 * Reads the name into m_name and, only if that succeeds, clears the captured flag on the player's
 * hero.
 */
#include "protocol/push/ProtocolNotifyHeroBack.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyHeroBack::ProtocolNotifyHeroBack(MISocketBuffer* buffer) : MIProtocolNotify(buffer)
{
    setCode(kCode);
}

ProtocolNotifyHeroBack::~ProtocolNotifyHeroBack()
{
    if (m_name != nullptr) m_name->release();
}

void ProtocolNotifyHeroBack::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!ProtocolRead::named(buffer, m_name)) return;
    // Without a hero the push still keeps its name for getName.
    if (Hero* hero = ProtocolRead::hero(kCode)) hero->setCaptured(false);
}
