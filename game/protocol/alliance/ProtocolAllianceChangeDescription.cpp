/*
 * Puts the sent text into the alliance's notice, reading nothing from the reply.
 */
#include "protocol/alliance/ProtocolAllianceChangeDescription.h"

#include "model/alliance/Alliance.h"

void ProtocolAllianceChangeDescription::onSuccess()
{
    alliance()->setNotice(text());
}
