/*
 * Reads the hero's new totals and stores them, remembering what they replaced.
 */
#include "protocol/push/ProtocolNotifyHeroExp.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Hero.h"
#include "protocol/ProtocolRead.h"

void ProtocolNotifyHeroExp::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t level = buffer->readInt32();
    const int64_t experience = buffer->readInt64();
    const int32_t skillPoints = buffer->readInt32();
    if (buffer->isOverrun()) return;
    Hero* hero = ProtocolRead::hero(kCode);
    if (hero == nullptr) return;
    // The old values must be taken before the setters below overwrite them: level 7 with a pushed
    // 8 counts as a level-up, 7 with 7 does not.
    m_oldLevel = hero->getLevel();
    m_oldSkillPoints = hero->getSkillPoints();
    m_levelUp = m_oldLevel < level;
    hero->setLevel(level);
    hero->setExp(experience);
    hero->setSkillPoints(skillPoints);
}
