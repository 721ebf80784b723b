/*
 * Sends a building's id to start its next level, and leaves both outcomes to the shared reply
 * reader.
 */
#include "protocol/city/ProtocolBuildingLevelUp.h"

#include "data/city/Building.h"
#include "data/city/BuildingData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/orders/PendingOrder.h"
#include "protocol/ProtocolReplyReader.h"

ProtocolBuildingLevelUp::ProtocolBuildingLevelUp(BuildingData* building) : m_building(building)
{
    setCode(kCode);
    // Held until the destructor, because encode() still needs the building's record for its id.
    m_building->retain();
}

ProtocolBuildingLevelUp::~ProtocolBuildingLevelUp()
{
    m_building->release();
    if (m_order != nullptr) m_order->release();
}

void ProtocolBuildingLevelUp::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_building->getBuilding()->getId());
}

void ProtocolBuildingLevelUp::onSuccess()
{
    // The started order lands in m_order, which the destructor releases.
    ProtocolReplyReader::readStartedOrder(this, m_order);
}

void ProtocolBuildingLevelUp::onFailure()
{
    ProtocolReplyReader::readShortageFailure(this);
}
