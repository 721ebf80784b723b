/*
 * Sends a level id and, once the server agrees, sets that level's challenge count to 0; nothing is
 * read from the reply.
 */
#include "protocol/campaign/ProtocolLevelDataReset.h"

#include "framework/net/MISocketBuffer.h"
#include "model/campaign/LevelData.h"
#include "protocol/campaign/ProtocolLevelAttack.h"

ProtocolLevelDataReset::ProtocolLevelDataReset(LevelData* levelData) : m_levelData(levelData)
{
    setCode(kCode);
    // Keeps the progress alive until the reply, which writes into it.
    m_levelData->retain();
}

ProtocolLevelDataReset::~ProtocolLevelDataReset()
{
    m_levelData->release();
}

void ProtocolLevelDataReset::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(ProtocolLevelAttack::levelIdOf(m_levelData));
}

void ProtocolLevelDataReset::onSuccess()
{
    m_levelData->setChallengeCount(0);
}
