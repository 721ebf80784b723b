/*
 * Writes the army's location and then the troop list, calling the base message's encode() directly
 * instead of the march request's.
 */
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"

#include "model/army/TroopArmy.h"
#include "protocol/army/ProtocolArmyRequest.h"
#include "protocol/army/TroopParam.h"

ProtocolAllianceArmyJoin::ProtocolAllianceArmyJoin(TroopArmy* army, CCArray* troops)
    : ProtocolMarchRequest(kCode, army, troops)
{
}

void ProtocolAllianceArmyJoin::encode()
{
    MIProtocolResponse::encode();
    ProtocolArmyRequest::writeLocation(getSendBuffer(), getArmy());
    TroopParam::writeList(getSendBuffer(), getTroops());
}

TroopArmy* ProtocolAllianceArmyJoin::getArmy() const
{
    // The cast holds because the constructor passes a TroopArmy as the target.
    return static_cast<TroopArmy*>(getTargetObject());
}
