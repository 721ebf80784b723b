/*
 * Sends the portrait id and, once the property update in the reply was fully read, applies that
 * update and sets the same id on the alliance.
 */
#include "protocol/alliance/ProtocolAllianceChangePortrait.h"

#include "framework/net/MISocketBuffer.h"
#include "model/alliance/Alliance.h"
#include "protocol/ReplyReader.h"

void ProtocolAllianceChangePortrait::encode()
{
    AllianceEditRequest::encode();
    getSendBuffer()->writeInt32(m_portraitId);
}

void ProtocolAllianceChangePortrait::onSuccess()
{
    ReplyReader reply(this);
    DeferredRead cost;
    reply.defer(cost, DeferredRead::kPropertyUpdate);
    if (!reply.intact()) return;
    cost.apply();
    alliance()->setPortraitId(m_portraitId);
}
