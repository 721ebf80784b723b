/*
 * Turns a march order on a map cell into a request, with storage and encoding left to
 * ProtocolMarchRequest.
 */
#include "protocol/map/ProtocolMapCamp.h"

#include "model/map/WorldMapItem.h"

ProtocolMapCamp::ProtocolMapCamp(WorldMapItem* target, CCArray* troops)
    : ProtocolMarchRequest(kCode, target, troops)
{
}

void ProtocolMapCamp::encode()
{
    encodeCellAndTroops();
}

WorldMapItem* ProtocolMapCamp::getTarget() const
{
    return static_cast<WorldMapItem*>(getTargetObject());
}
