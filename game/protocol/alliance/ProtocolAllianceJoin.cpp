/*
 * Joining reads the whole alliance from the reply and, once that alliance is kept, copies its id
 * to the shared player.
 */
#include "protocol/alliance/ProtocolAllianceJoin.h"

#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/AllianceRecords.h"

void ProtocolAllianceJoin::readAlliance(AllianceRecords& records)
{
    records.readWhole();
}

void ProtocolAllianceJoin::onAllianceKept()
{
    Player::sharedPlayer()->setAllianceId(getAlliance()->getId());
}
