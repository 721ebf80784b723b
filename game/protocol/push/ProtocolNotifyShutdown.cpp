/*
 * Stores the time left and passes it with the current clock to ServerShutdown; a push cut short
 * changes neither.
 */
#include "protocol/push/ProtocolNotifyShutdown.h"

#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/net/ServerShutdown.h"

void ProtocolNotifyShutdown::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int64_t remaining = buffer->readInt64();
    if (buffer->isOverrun()) return;
    m_remainingTime = remaining;
    ServerShutdown::setRemaining(remaining, currentTimeMillis());
}
