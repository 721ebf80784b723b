/*
 * Sends a march that has no map target: the base class gets null, and only the rally index and the
 * troops follow the base part.
 */
#include "protocol/map/ProtocolMapAttackWonder.h"

#include "framework/net/MISocketBuffer.h"
#include "protocol/army/TroopParam.h"

ProtocolMapAttackWonder::ProtocolMapAttackWonder(CCArray* troops, int32_t rallyWaitIndex)
    : ProtocolMarchRequest(kCode, nullptr, troops), m_rallyWaitIndex(rallyWaitIndex)
{
}

void ProtocolMapAttackWonder::encode()
{
    ProtocolMarchRequest::encode();
    getSendBuffer()->writeInt32(m_rallyWaitIndex);
    TroopParam::writeList(getSendBuffer(), getTroops());
}
