/*
 * Asks to dismiss one troop kind and, on success, zeroes its count and wounded count in place, so
 * the entry itself stays with the player.
 */
#include "protocol/troops/ProtocolBuildingDeleteTroop.h"

#include "data/troops/TroopData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

void ProtocolBuildingDeleteTroop::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_troopId);
}

void ProtocolBuildingDeleteTroop::onSuccess()
{
    Player* player = Player::sharedPlayer();
    // The troops' upkeep so far is charged before they go.
    player->updateResources();
    if (TroopData* held = player->getTroopData(m_troopId)) {
        held->setCount(0);
        held->setWoundedCount(0);
    }
}
