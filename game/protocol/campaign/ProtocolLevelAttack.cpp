#include "protocol/campaign/ProtocolLevelAttack.h"

#include "core/CCLog.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/Level.h"
#include "framework/net/MISocketBuffer.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelData.h"
#include "protocol/ProtocolFields.h"
#include "protocol/army/TroopParam.h"
#include "protocol/campaign/ProtocolFightRequest.h"

namespace {
constexpr int32_t kLevelFight = 0;
}

ProtocolLevelAttack::ProtocolLevelAttack(LevelData* levelData, CCArray* troops, int32_t /*unused*/)
    : ProtocolMarchRequest(kCode, levelData, troops)
{
}

LevelData* ProtocolLevelAttack::getLevelData() const
{
    return static_cast<LevelData*>(getTargetObject());
}

int32_t ProtocolLevelAttack::levelIdOf(LevelData* levelData)
{
    Level* level = levelData != nullptr ? levelData->getLevel() : nullptr;
    return level != nullptr ? level->getId() : -1;
}

bool ProtocolLevelAttack::useUpClears(LevelData* levelData, int32_t messageCode)
{
    Level* level = levelData != nullptr ? levelData->getLevel() : nullptr;
    if (level == nullptr) {
        CCLog("protocol %d: no level to use up", messageCode);
        return false;
    }
    levelData->setChallengeCount(level->getClearTimesMax());
    return true;
}

void ProtocolLevelAttack::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(levelIdOf(getLevelData()));
    TroopParam::writeList(getSendBuffer(), getTroops());
}

void ProtocolLevelAttack::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Level* level = getLevelData() != nullptr ? getLevelData()->getLevel() : nullptr;
    LevelCombatData* fight = LevelCombatData::create(level, kLevelFight);
    const bool ok =
        ProtocolFields::readPropertyUpdate(buffer) >= 0 && ProtocolFightRequest::readFight(fight, buffer);
    if (ProtocolFields::readsHeld(this, ok))
        fight->setTarget(level != nullptr ? level->getCampaign() : nullptr);
    fight->release();
}

void ProtocolLevelAttack::onFailure()
{
    const int32_t error = getErrorCode();
    if (error != ProtocolFields::kErrorNotEnough && error != ProtocolFields::kErrorTimeMismatch) {
        ProtocolMarchRequest::onFailure();
        return;
    }
    // The energy that fell short, or the amount as it is now.
    const bool ok = ProtocolFields::readPropertyUpdate(getReceiveBuffer()) >= 0;
    if (ProtocolFields::readsHeld(this, ok) && error == ProtocolFields::kErrorTimeMismatch) {
        useUpClears(getLevelData(), getCode());
    }
}
