#include "protocol/map/ProtocolMapPlayerQuery.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/map/WorldMapItem.h"
#include "protocol/ProtocolFields.h"

ProtocolMapPlayerQuery::ProtocolMapPlayerQuery(WorldMapItem* item, Player* owner)
    : m_item(item), m_owner(owner)
{
    setCode(kCode);
    if (m_item != nullptr) m_item->retain();
    if (m_owner != nullptr) m_owner->retain();
}

ProtocolMapPlayerQuery::~ProtocolMapPlayerQuery()
{
    if (m_item != nullptr) m_item->release();
    if (m_owner != nullptr) m_owner->release();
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
