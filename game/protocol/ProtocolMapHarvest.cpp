/*
 * Sends a harvest march to a resource cell, with the cell and troops encoded by the march base
 * class.
 */
#include "protocol/ProtocolMapHarvest.h"

#include "model/WorldMapItemResource.h"

ProtocolMapHarvest::ProtocolMapHarvest(WorldMapItemResource* target, CCArray* troops)
    : ProtocolMarchRequest(kCode, target, troops)
{
}

void ProtocolMapHarvest::encode()
{
    encodeCellAndTroops();
}

WorldMapItemResource* ProtocolMapHarvest::getTarget() const
{
    // The constructor accepts no other target type, which is what the unchecked cast relies on.
    return static_cast<WorldMapItemResource*>(getTargetObject());
}
