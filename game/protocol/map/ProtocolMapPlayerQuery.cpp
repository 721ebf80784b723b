/*
 * Asks for an owner by player id and reads the answer into the same Player object, so whoever
 * shares that object sees the new summary.
 */
#include "protocol/map/ProtocolMapPlayerQuery.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/map/WorldMapItem.h"
#include "protocol/ProtocolFields.h"

// Neither argument may be null: both are retained without a check.
ProtocolMapPlayerQuery::ProtocolMapPlayerQuery(WorldMapItem* item, Player* owner)
    : m_item(item), m_owner(owner)
{
    setCode(kCode);
    m_item->retain();
    m_owner->retain();
}

ProtocolMapPlayerQuery::~ProtocolMapPlayerQuery()
{
    m_item->release();
    m_owner->release();
}

void ProtocolMapPlayerQuery::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(m_owner->getPlayerId());
}

void ProtocolMapPlayerQuery::onSuccess()
{
    ProtocolFields::readsHeld(this, m_owner->readMapPlayerSummary(getReceiveBuffer()));
}
