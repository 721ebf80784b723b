/*
 * Reads the joined alliance in full, then stores its id in the current player, if one exists.
 */
#include "protocol/ProtocolAllianceJoin.h"

#include "model/Alliance.h"
#include "model/Player.h"
#include "protocol/AllianceRecords.h"

void ProtocolAllianceJoin::readAlliance(AllianceRecords& records)
{
    records.readWhole();
}

void ProtocolAllianceJoin::onAllianceKept()
{
    if (Player* player = Player::sharedPlayer()) player->setAllianceId(getAlliance()->getId());
}
