/*
 * On success, copies the request's text into the alliance's notice.
 */
#include "protocol/ProtocolAllianceChangeDescription.h"

#include "model/Alliance.h"

void ProtocolAllianceChangeDescription::onSuccess()
{
    if (alliance() != nullptr) alliance()->setNotice(text());
}
