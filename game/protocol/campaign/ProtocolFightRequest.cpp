/*
 * Reads the hero block that ends a fight's reply and swaps the shared LevelCombatData. A
 * settled-fight error goes through readSettledFight, which ends in readHeroProgress; subclasses
 * can also call that directly on success. The static methods install either a fight built from
 * loot or one read from the buffer.
 */
#include "protocol/campaign/ProtocolFightRequest.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/campaign/LevelCombatData.h"
#include "model/rewards/Reward.h"
#include "protocol/ProtocolFields.h"

namespace {
constexpr int32_t kAlreadySettled = ProtocolFields::kErrorAlreadyDone;
}

void ProtocolFightRequest::onFailure()
{
    if (getErrorCode() == kAlreadySettled) readSettledFight();
}

bool ProtocolFightRequest::readHeroProgress(MISocketBuffer* buffer, bool keepOld)
{
    const int32_t level = buffer->readInt32();
    const int64_t exp = buffer->readInt64();
    const int32_t skillPoints = buffer->readInt32();
    // All three values are read before this check, so a short block changes neither the hero nor
    // the flags.
    if (!ModelRead::intact(buffer)) return false;
    Hero* hero = Player::sharedPlayer()->getHero();
    // Compared before setLevel overwrites the old level: a hero at 9 with 10 in the reply gives
    // true, 10 with 10 gives false.
    m_heroLevelUp = hero->getLevel() < level;
    if (keepOld) {
        m_oldHeroLevel = hero->getLevel();
        m_oldSkillPoints = hero->getSkillPoints();
    }
    hero->setLevel(level);
    hero->setExp(exp);
    hero->setSkillPoints(skillPoints);
    return true;
}

void ProtocolFightRequest::readSettledFight()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    const bool ok =
        player->readItems(buffer) && player->readGearCrafts(buffer) && readHeroProgress(buffer, true);
    ProtocolFields::readsHeld(this, ok);
}

void ProtocolFightRequest::installServerFight(CCObject* level, int32_t mode, CCArray* loot)
{
    LevelCombatData* fight = LevelCombatData::create(level, mode);
    for (unsigned int i = 0; i < loot->count(); ++i)
        fight->addLoot(static_cast<Reward*>(loot->objectAtIndex(i)));
    LevelCombatData::setSharedLevelCombatData(fight);
    fight->release();
}

bool ProtocolFightRequest::readFight(LevelCombatData* fight, MISocketBuffer* buffer)
{
    LevelCombatData* before = LevelCombatData::sharedLevelCombatData();
    // Held during the read so that it can be put back; with no earlier fight, a failed read puts
    // null back.
    if (before != nullptr) before->retain();
    LevelCombatData::setSharedLevelCombatData(fight);
    const bool read = fight->readFromBuffer(buffer);
    if (!read) LevelCombatData::setSharedLevelCombatData(before);
    if (before != nullptr) before->release();
    return read;
}
