/*
 * Reads the amount and then the capacity into locals, and stores both only when the reply is
 * intact.
 */
#include "protocol/alliance/ProtocolReinforcementQueryAlliance.h"

#include "protocol/ReplyReader.h"

void ProtocolReinforcementQueryAlliance::onSuccess()
{
    ReplyReader reply(this);
    const int32_t amount = reply.buffer()->readInt32();
    const int32_t capacity = reply.buffer()->readInt32();
    if (!reply.intact()) return;
    m_garrisonAmount = amount;
    m_garrisonCapacity = capacity;
}
