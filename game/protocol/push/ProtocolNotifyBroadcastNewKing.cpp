/*
 * Lets the shared named reader fill m_kingName, whose reference the destructor gives back if one
 * was set.
 */
#include "protocol/push/ProtocolNotifyBroadcastNewKing.h"

#include "core/CCString.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyBroadcastNewKing::~ProtocolNotifyBroadcastNewKing()
{
    if (m_kingName != nullptr) m_kingName->release();
}

void ProtocolNotifyBroadcastNewKing::onSuccess()
{
    ProtocolRead::named(getReceiveBuffer(), m_kingName);
}
