#include "protocol/campaign/ProtocolLevelDataReset.h"

#include "framework/net/MISocketBuffer.h"
#include "model/campaign/LevelData.h"
#include "protocol/campaign/ProtocolLevelAttack.h"

ProtocolLevelDataReset::ProtocolLevelDataReset(LevelData* levelData) : m_levelData(levelData)
{
    setCode(kCode);
    if (m_levelData != nullptr) m_levelData->retain();
}

ProtocolLevelDataReset::~ProtocolLevelDataReset()
{
    if (m_levelData != nullptr) m_levelData->release();
}

void ProtocolLevelDataReset::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(ProtocolLevelAttack::levelIdOf(m_levelData));
}

void ProtocolLevelDataReset::onSuccess()
{
    if (m_levelData != nullptr) m_levelData->setChallengeCount(0);
}
