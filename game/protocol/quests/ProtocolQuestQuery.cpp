/*
 * Reads the quest list into an array the message owns; a failed read that did not overrun the
 * buffer marks the reply malformed.
 */
#include "protocol/quests/ProtocolQuestQuery.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolRead.h"

ProtocolQuestQuery::ProtocolQuestQuery() : m_quests(new CCArray())
{
    setCode(kCode);
}

ProtocolQuestQuery::~ProtocolQuestQuery()
{
    m_quests->release();
}

void ProtocolQuestQuery::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!ProtocolRead::quests(buffer, m_quests) && !buffer->isOverrun()) markMalformed();
}
