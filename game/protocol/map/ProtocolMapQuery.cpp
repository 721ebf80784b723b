/*
 * Asks for the cells around a place and reads them into the window held by the base class. The
 * window moves to its new origin before the read and moves back if the read fails.
 */
#include "protocol/map/ProtocolMapQuery.h"

#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/map/WorldMap.h"
#include "protocol/ProtocolFields.h"

void ProtocolMapQuery::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(getRow());
    getSendBuffer()->writeInt32(getColumn());
}

void ProtocolMapQuery::onSuccess()
{
    WorldMap* worldMap = getWorldMap();
    // A query without a window can still be sent, but its reply is dropped unread, as readWindow
    // needs a window.
    if (worldMap == nullptr) {
        CCLog("protocol %d: no window to fill", getCode());
        return;
    }
    const int32_t oldRow = worldMap->getOriginRow();
    const int32_t oldColumn = worldMap->getOriginColumn();
    // The origin moves first so that the read keeps exactly the cells of the new window.
    worldMap->setOriginColumn(worldMap->getAlignedOriginColumn(getColumn()));
    worldMap->setOriginRow(worldMap->getAlignedOriginRow(getRow()));
    if (!ProtocolFields::readsHeld(this, readWindow(getReceiveBuffer()))) {
        worldMap->setOriginRow(oldRow);
        worldMap->setOriginColumn(oldColumn);
    }
}
