/*
 * Sends a player's id and a title's id, and makes that player the title's holder once the server
 * agrees.
 */
#include "protocol/city/ProtocolAssignWonderTitle.h"

#include "data/city/WonderTitle.h"
#include "data/city/WonderTitleData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

ProtocolAssignWonderTitle::ProtocolAssignWonderTitle(WonderTitleData* title, Player* receiver)
    : m_title(title), m_receiver(receiver)
{
    setCode(kCode);
    // Both objects are used again in onSuccess(), so they are held until the destructor. Neither
    // may be null.
    m_title->retain();
    m_receiver->retain();
}

ProtocolAssignWonderTitle::~ProtocolAssignWonderTitle()
{
    m_title->release();
    m_receiver->release();
}

void ProtocolAssignWonderTitle::encode()
{
    MIProtocolResponse::encode();
    // The server may name a title the wonder's file lacks; its detail still offers the grant.
    WonderTitle* title = m_title->getTitle();
    getSendBuffer()->writeInt64(m_receiver->getPlayerId());
    // A title without a record goes out as -1.
    getSendBuffer()->writeInt32(title != nullptr ? title->getId() : -1);
}

void ProtocolAssignWonderTitle::onSuccess()
{
    m_title->setHolder(m_receiver);
}
