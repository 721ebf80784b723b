/*
 * Sends a research's id to start its next level, and leaves both outcomes to the shared reply
 * reader.
 */
#include "protocol/city/ProtocolResearchLevelUp.h"

#include "data/city/Research.h"
#include "data/city/ResearchData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/orders/PendingOrder.h"
#include "protocol/ProtocolReplyReader.h"

ProtocolResearchLevelUp::ProtocolResearchLevelUp(ResearchData* research) : m_research(research)
{
    setCode(kCode);
    m_research->retain();
}

ProtocolResearchLevelUp::~ProtocolResearchLevelUp()
{
    m_research->release();
    // No order exists unless a reply started one, hence the null check.
    if (m_order != nullptr) m_order->release();
}

void ProtocolResearchLevelUp::encode()
{
    MIProtocolResponse::encode();
    // The research must have its record, since the id is read from it unchecked.
    getSendBuffer()->writeInt32(m_research->getResearch()->getId());
}

void ProtocolResearchLevelUp::onSuccess()
{
    ProtocolReplyReader::readStartedOrder(this, m_order);
}

void ProtocolResearchLevelUp::onFailure()
{
    ProtocolReplyReader::readShortageFailure(this);
}
