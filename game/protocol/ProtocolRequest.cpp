/*
 * Marks a refused reply malformed unless its buffer is already overrun.
 */
#include "protocol/ProtocolRequest.h"

#include "framework/net/MISocketBuffer.h"

void ProtocolRequest::refuseReply()
{
    if (!getReceiveBuffer()->isOverrun()) markMalformed();
}
