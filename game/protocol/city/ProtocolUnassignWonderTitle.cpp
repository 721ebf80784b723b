#include "protocol/city/ProtocolUnassignWonderTitle.h"

#include "data/city/WonderTitle.h"
#include "data/city/WonderTitleData.h"
#include "framework/net/MISocketBuffer.h"

ProtocolUnassignWonderTitle::ProtocolUnassignWonderTitle(WonderTitleData* title) : m_title(title)
{
    setCode(kCode);
    m_title->retain();
}

ProtocolUnassignWonderTitle::~ProtocolUnassignWonderTitle()
{
    m_title->release();
}

void ProtocolUnassignWonderTitle::encode()
{
    MIProtocolResponse::encode();
    // The server may name a title the wonder's file lacks; its detail still offers taking it back.
    WonderTitle* title = m_title->getTitle();
    getSendBuffer()->writeInt32(title != nullptr ? title->getId() : -1);
}

void ProtocolUnassignWonderTitle::onSuccess()
{
    m_title->setHolder(nullptr);
}
