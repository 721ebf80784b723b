#include "protocol/ProtocolMapTeleport.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/WorldMap.h"
#include "protocol/ProtocolMapQuery.h"

ProtocolMapTeleport::ProtocolMapTeleport(WorldMap* worldMap, int32_t row, int32_t column)
    : m_worldMap(worldMap), m_row(row), m_column(column)
{
    setCode(kCode);
    if (m_worldMap != nullptr) m_worldMap->retain();
}

ProtocolMapTeleport::~ProtocolMapTeleport()
{
    if (m_worldMap != nullptr) m_worldMap->release();
}

void ProtocolMapTeleport::encode()
{
    ProtocolRequest::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_row);
    buffer->writeInt32(m_column);
    buffer->writeInt32(m_worldMap != nullptr ? 1 : 0);
}

void ProtocolMapTeleport::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    if (player == nullptr) return;
    if (!player->readItemCount(buffer)) return refuseReply();
    const int32_t cityRow = buffer->readInt32();
    const int32_t cityColumn = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return;
    // The window keeps its origin: the map screen scrolls to the city itself.
    if (m_worldMap != nullptr && !ProtocolMapQuery::readWindow(m_worldMap, buffer)) return refuseReply();
    player->setCityY(cityRow);
    player->setCityX(cityColumn);
}
