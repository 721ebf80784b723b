/*
 * Applies the property update from the reply, then the sent name; a cut reply changes neither.
 */
#include "protocol/alliance/ProtocolAllianceChangeName.h"

#include "model/alliance/Alliance.h"
#include "protocol/ReplyReader.h"

void ProtocolAllianceChangeName::onSuccess()
{
    ReplyReader reply(this);
    DeferredRead cost;
    reply.defer(cost, DeferredRead::kPropertyUpdate);
    if (!reply.intact()) return;
    cost.apply();
    alliance()->setName(text());
}
