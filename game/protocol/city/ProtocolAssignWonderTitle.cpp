#include "protocol/city/ProtocolAssignWonderTitle.h"

#include "data/city/WonderTitle.h"
#include "data/city/WonderTitleData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

ProtocolAssignWonderTitle::ProtocolAssignWonderTitle(WonderTitleData* title, Player* receiver)
    : m_title(title), m_receiver(receiver)
{
    setCode(kCode);
    if (m_title != nullptr) m_title->retain();
    if (m_receiver != nullptr) m_receiver->retain();
}

ProtocolAssignWonderTitle::~ProtocolAssignWonderTitle()
{
    if (m_title != nullptr) m_title->release();
    if (m_receiver != nullptr) m_receiver->release();
}

void ProtocolAssignWonderTitle::encode()
{
    MIProtocolResponse::encode();
    WonderTitle* title = m_title != nullptr ? m_title->getTitle() : nullptr;
    getSendBuffer()->writeInt64(m_receiver != nullptr ? m_receiver->getPlayerId() : -1);
    getSendBuffer()->writeInt32(title != nullptr ? title->getId() : -1);
}

void ProtocolAssignWonderTitle::onSuccess()
{
    if (m_title != nullptr) m_title->setHolder(m_receiver);
}
