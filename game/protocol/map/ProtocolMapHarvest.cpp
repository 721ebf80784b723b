/*
 * Sends troops to a resource cell through the shared cell-and-troops encoding; the downcast holds
 * because the constructor takes only that type.
 */
#include "protocol/map/ProtocolMapHarvest.h"

#include "model/map/WorldMapItemResource.h"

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
    return static_cast<WorldMapItemResource*>(getTargetObject());
}
