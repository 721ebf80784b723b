/*
 * Holds the army for as long as the request lives and writes its location behind what the base
 * class encodes. Subclasses pass their code and army to the constructor.
 */
#include "protocol/army/ProtocolArmyRequest.h"

#include "framework/net/MISocketBuffer.h"
#include "model/army/TroopArmy.h"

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
    // The base class must encode first so that the location comes after the code.
    MIProtocolResponse::encode();
    writeLocation(getSendBuffer(), m_army);
}

void ProtocolArmyRequest::writeLocation(MISocketBuffer* buffer, TroopArmy* army)
{
    army->writeLocation(buffer);
}
