/*
 * Takes the new unread counters and the player's badge from the reply.
 */
#include "protocol/mail/ProtocolRemoveMail.h"

void ProtocolRemoveMail::onSuccess()
{
    m_counters.readWholeReply(getReceiveBuffer());
}
