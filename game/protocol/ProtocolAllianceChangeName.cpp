/*
 * Applies the cost and the new name after a successful rename, but only once the whole reply has
 * proved intact.
 */
#include "protocol/ProtocolAllianceChangeName.h"

#include "model/Alliance.h"
#include "protocol/ReplyReader.h"

void ProtocolAllianceChangeName::onSuccess()
{
    ReplyReader reply(this);
    DeferredRead cost;
    reply.deferPropertyUpdate(cost);
    if (!reply.intact()) return;
    ReplyReader::applyPropertyUpdate(cost);
    if (alliance() != nullptr) alliance()->setName(text());
}
