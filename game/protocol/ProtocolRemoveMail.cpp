/*
 * Hands the success reply to m_counters, which reads all of it.
 */
#include "protocol/ProtocolRemoveMail.h"

void ProtocolRemoveMail::onSuccess()
{
    m_counters.readWholeReply(getReceiveBuffer());
}
