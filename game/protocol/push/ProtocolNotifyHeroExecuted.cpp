/*
 * Reads the name and the notices in one call, then clears the captured flag on the player's hero.
 */
#include "protocol/push/ProtocolNotifyHeroExecuted.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyHeroExecuted::ProtocolNotifyHeroExecuted(MISocketBuffer* buffer)
    : MIProtocolNotify(buffer), m_notices(new NoticeGroup())
{
    setCode(kCode);
}

ProtocolNotifyHeroExecuted::~ProtocolNotifyHeroExecuted()
{
    m_notices->release();
    if (m_name != nullptr) m_name->release();
}

void ProtocolNotifyHeroExecuted::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // On failure the hero keeps its flag, and the push is marked malformed unless the buffer
    // simply ran out.
    if (!ProtocolRead::named(buffer, m_name, m_notices)) {
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    if (Hero* hero = ProtocolRead::hero(kCode)) hero->setCaptured(false);
}
