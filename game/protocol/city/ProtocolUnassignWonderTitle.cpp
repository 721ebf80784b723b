#include "protocol/city/ProtocolUnassignWonderTitle.h"

#include "data/city/WonderTitle.h"
#include "data/city/WonderTitleData.h"
#include "framework/net/MISocketBuffer.h"

ProtocolUnassignWonderTitle::ProtocolUnassignWonderTitle(WonderTitleData* title) : m_title(title)
{
    setCode(kCode);
    if (m_title != nullptr) m_title->retain();
}

ProtocolUnassignWonderTitle::~ProtocolUnassignWonderTitle()
{
    if (m_title != nullptr) m_title->release();
}

void ProtocolUnassignWonderTitle::encode()
{
    MIProtocolResponse::encode();
    WonderTitle* title = m_title != nullptr ? m_title->getTitle() : nullptr;
    getSendBuffer()->writeInt32(title != nullptr ? title->getId() : -1);
}

void ProtocolUnassignWonderTitle::onSuccess()
{
    if (m_title != nullptr) m_title->setHolder(nullptr);
}
