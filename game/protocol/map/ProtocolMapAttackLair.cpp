/*
 * Sends troops to a lair's cell and leaves the successful reply to the march base class. Only the
 * failure for used-up attack times is handled here.
 */
#include "protocol/map/ProtocolMapAttackLair.h"

#include "model/Player.h"
#include "model/map/WorldMapItemLair.h"
#include "protocol/ProtocolFields.h"

ProtocolMapAttackLair::ProtocolMapAttackLair(WorldMapItemLair* target, CCArray* troops)
    : ProtocolMarchRequest(kCode, target, troops)
{
}

void ProtocolMapAttackLair::encode()
{
    encodeCellAndTroops();
}

WorldMapItemLair* ProtocolMapAttackLair::getTarget() const
{
    return static_cast<WorldMapItemLair*>(getTargetObject());
}

void ProtocolMapAttackLair::onFailure()
{
    // No attack times left: the reply carries nothing more.
    if (getErrorCode() == ProtocolFields::kErrorNotEnough) {
        // The refusal shows that the local count was out of date, so it is set to 0. Other error
        // codes go to the base class instead.
        Player::sharedPlayer()->setLairAttackTimes(0);
        return;
    }
    ProtocolMarchRequest::onFailure();
}
