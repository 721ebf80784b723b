#include "protocol/alliance/ProtocolAllianceChangeDescription.h"

#include "model/alliance/Alliance.h"

void ProtocolAllianceChangeDescription::onSuccess()
{
    if (alliance() != nullptr) alliance()->setNotice(text());
}
