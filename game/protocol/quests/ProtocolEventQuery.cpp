#include "protocol/quests/ProtocolEventQuery.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

ProtocolEventQuery::ProtocolEventQuery() : m_events(new CCArray())
{
    setCode(kCode);
}

ProtocolEventQuery::~ProtocolEventQuery()
{
    m_events->release();
}

void ProtocolEventQuery::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!ProtocolRead::events(buffer, m_events)) {
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    ProtocolRead::player(kCode)->setEventFlag(false);
}
