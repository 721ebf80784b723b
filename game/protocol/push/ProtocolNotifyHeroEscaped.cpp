/*
 * Reads the name and the notices in one call and keeps both for the getters, without setting the
 * hero's captured flag itself.
 */
#include "protocol/push/ProtocolNotifyHeroEscaped.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyHeroEscaped::ProtocolNotifyHeroEscaped(MISocketBuffer* buffer)
    : MIProtocolNotify(buffer), m_notices(new NoticeGroup())
{
    setCode(kCode);
}

ProtocolNotifyHeroEscaped::~ProtocolNotifyHeroEscaped()
{
    m_notices->release();
    if (m_name != nullptr) m_name->release();
}

void ProtocolNotifyHeroEscaped::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // Marked malformed only when the read failed for a reason other than running out of data.
    if (!ProtocolRead::named(buffer, m_name, m_notices) && !buffer->isOverrun()) markMalformed();
}
