#pragma once

#include <cstdint>

#include "data/city/BuildingData.h"
#include "framework/net/MISocketBuffer.h"
#include "game/model/ModelTestSupport.h"
#include "model/Player.h"

// The current player's building of the id at the level: the held one changed, or a new one read
// from its record as the server sends it.
inline void setPlayerBuildingLevel(int32_t id, int32_t level)
{
    Player* player = Player::sharedPlayer();
    if (BuildingData* held = player->getBuildingData(id)) {
        held->setLevel(level);
        return;
    }
    auto* building = new BuildingData();
    MISocketBuffer* buffer = Wire().i32(id).i32(level).buffer();
    building->readFromBuffer(buffer);
    buffer->release();
    player->getBuildings()->addObject(building);
    building->release();
}
