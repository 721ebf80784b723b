/*
 * Reads an attack push into locals and commits them only once the trailing property update has
 * been read too, so a truncated push leaves the members unchanged.
 */
#include "protocol/push/ProtocolNotifyAttack.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyAttack::~ProtocolNotifyAttack()
{
    if (m_attackerName != nullptr) m_attackerName->release();
}

void ProtocolNotifyAttack::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const bool cancelled = ModelRead::boolean(buffer);
    CCString* name = buffer->readString();
    const int32_t marchType = buffer->readInt32();
    if (!buffer->isOverrun() && ProtocolRead::player(kCode)->readPropertyUpdate(buffer) != -1) {
        m_cancelled = cancelled;
        assignRetained(m_attackerName, name);
        m_marchType = marchType;
    }
    // Drops the reference from readString on both paths; the member holds its own.
    name->release();
}
