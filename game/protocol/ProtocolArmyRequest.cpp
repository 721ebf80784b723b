/*
 * Sends a request about one army and holds a reference to it from construction to destruction, so
 * the army outlives the exchange.
 */
#include "protocol/ProtocolArmyRequest.h"

#include "framework/net/MISocketBuffer.h"
#include "model/TroopArmy.h"

ProtocolArmyRequest::ProtocolArmyRequest(int32_t code, TroopArmy* army) : m_army(army)
{
    setCode(code);
    if (m_army != nullptr) m_army->retain();
}

ProtocolArmyRequest::~ProtocolArmyRequest()
{
    if (m_army != nullptr) m_army->release();
}

void ProtocolArmyRequest::encode()
{
    ProtocolRequest::encode();
    if (m_army != nullptr) {
        m_army->writeLocation(getSendBuffer());
    } else {
        // With no army, -1 goes out in place of the location.
        getSendBuffer()->writeInt32(-1);
    }
}
