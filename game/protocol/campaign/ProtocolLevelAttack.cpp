/*
 * Sends a level id with a troop list and, on success, makes the fight read from the reply the
 * current one. Sending and both reply paths reach the level through the LevelData handed to the
 * march request as its target. The static helpers also serve other level requests.
 */
#include "protocol/campaign/ProtocolLevelAttack.h"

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
    // The cast holds because the constructor passes a LevelData as the target.
    return static_cast<LevelData*>(getTargetObject());
}

int32_t ProtocolLevelAttack::levelIdOf(LevelData* levelData)
{
    return levelData->getLevel()->getId();
}

void ProtocolLevelAttack::useUpClears(LevelData* levelData)
{
    // With a maximum of 3 the count becomes 3, whatever it was before.
    levelData->setChallengeCount(levelData->getLevel()->getClearTimesMax());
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
    Level* level = getLevelData()->getLevel();
    LevelCombatData* fight = LevelCombatData::create(level, kLevelFight);
    const bool ok =
        ProtocolFields::readPropertyUpdate(buffer) >= 0 && ProtocolFightRequest::readFight(fight, buffer);
    // The target is not part of this read; it comes from the level's own campaign.
    if (ProtocolFields::readsHeld(this, ok))
        fight->setTarget(level->getCampaign());
    fight->release();
}

void ProtocolLevelAttack::onFailure()
{
    const int32_t error = getErrorCode();
    // These two codes start with a property update and are handled here; the rest go to the march
    // request.
    if (error != ProtocolFields::kErrorNotEnough && error != ProtocolFields::kErrorTimeMismatch) {
        ProtocolMarchRequest::onFailure();
        return;
    }
    // The energy that fell short, or the amount as it is now.
    const bool ok = ProtocolFields::readPropertyUpdate(getReceiveBuffer()) >= 0;
    if (ProtocolFields::readsHeld(this, ok) && error == ProtocolFields::kErrorTimeMismatch) {
        useUpClears(getLevelData());
    }
}
