/*
 * Asks for one more level of a hero skill and takes the skill points and the new level from the
 * reply. A skill the hero has no entry for yet gets one here. Two error codes also change the
 * hero: not enough points sets the points to 0, and a skill already at its maximum is set to that
 * level.
 */
#include "protocol/account/ProtocolHeroSkillLevelUp.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

namespace {

// Needs a current player, so it may be called only after a login.
Hero* currentHero()
{
    Player* player = Player::sharedPlayer();
    return player->getHero();
}

}  // namespace

ProtocolHeroSkillLevelUp::ProtocolHeroSkillLevelUp(int32_t skillId) : m_skillId(skillId)
{
    setCode(kCode);
}

void ProtocolHeroSkillLevelUp::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_skillId);
}

void ProtocolHeroSkillLevelUp::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t skillPoints = buffer->readInt32();
    const int32_t level = buffer->readInt32();
    // Both numbers are read before this check, so a reply cut short changes neither points nor
    // level.
    if (!ProtocolFields::readsHeld(this, true)) return;
    Player* player = Player::sharedPlayer();
    Hero* hero = currentHero();
    // What accrued at the old level is kept before the skill's effect changes.
    player->updateResources();
    hero->setSkillPoints(skillPoints);
    HeroSkillData* learned = hero->getSkillData(m_skillId);
    if (learned == nullptr) {
        HeroSkill* skill = HeroSkillCache::sharedHeroSkillCache()->getHeroSkill(m_skillId);
        if (skill == nullptr) {
            // The points were already taken over at this stage; only the level is dropped.
            CCLog("protocol %d: unknown hero skill %d, its level is not kept", getCode(), m_skillId);
            return;
        }
        learned = new HeroSkillData();
        learned->setHeroSkill(skill);
        hero->getSkills()->addObject(learned);
        // The hero's list holds its own reference, so the one from new is given back and the entry
        // stays valid for setLevel below.
        learned->release();
    }
    // The level is set, not added: a reply of 4 and 3 leaves 4 points and level 3, for an old
    // entry and a new one alike.
    learned->setLevel(level);
}

void ProtocolHeroSkillLevelUp::onFailure()
{
    Hero* hero = currentHero();
    if (getErrorCode() == ProtocolFields::kErrorNotEnough) {
        hero->setSkillPoints(0);
    } else if (getErrorCode() == ProtocolFields::kErrorLevelMax) {
        // Only a learned skill has a known maximum; without an entry nothing changes.
        if (HeroSkillData* learned = hero->getSkillData(m_skillId))
            learned->setLevel(learned->getHeroSkill()->getLevelMax());
    }
}
