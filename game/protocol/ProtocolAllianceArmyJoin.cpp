/*
 * Writes a request to join an army: the base encoding first, then the army's location, then the
 * troop list, in that wire order.
 */
#include "protocol/ProtocolAllianceArmyJoin.h"

#include "model/TroopArmy.h"
#include "protocol/ProtocolArmyRequest.h"
#include "protocol/TroopParam.h"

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
    // Unchecked cast; it relies on the constructor passing a TroopArmy as the target.
    return static_cast<TroopArmy*>(getTargetObject());
}
