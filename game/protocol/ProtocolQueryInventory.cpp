/*
 * Takes the reply's list of eight-byte count records and has it applied through Player::readItems.
 */
#include "protocol/ProtocolQueryInventory.h"

#include "model/Player.h"
#include "protocol/ProtocolFields.h"

void ProtocolQueryInventory::onSuccess()
{
    ProtocolFields::applyTaken(
        ProtocolFields::takeList(getReceiveBuffer(), ProtocolFields::kCountRecordBytes), &Player::readItems);
}
