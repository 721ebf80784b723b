#include "protocol/map/ProtocolMapPlayerQuery.h"

#include "core/CCLog.h"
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
    getSendBuffer()->writeInt64(m_owner != nullptr ? m_owner->getPlayerId() : -1);
}

void ProtocolMapPlayerQuery::onSuccess()
{
    Player* owner = m_owner;
    if (owner == nullptr) {
        // Without an owner the summary is read past and dropped.
        CCLog("protocol %d: no owner to refresh", getCode());
        owner = Player::create();
        owner->autorelease();
    }
    ProtocolFields::readsHeld(this, owner->readMapPlayerSummary(getReceiveBuffer()));
}
