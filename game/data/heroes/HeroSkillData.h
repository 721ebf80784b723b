#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class HeroSkill;
class MISocketBuffer;

// A skill the player's hero has learned, and its level.
class HeroSkillData : public CCObject
{
public:
    HeroSkillData() = default;
    ~HeroSkillData() override;

    // int32 skill id and int32 level. An id the skill table does not hold leaves no skill. False
    // when the buffer ran out.
    bool readFromBuffer(MISocketBuffer* buffer);

    // Null for a skill the table does not hold.
    virtual HeroSkill* getHeroSkill() const { return m_heroSkill; }
    virtual void setHeroSkill(HeroSkill* skill);
    virtual int32_t getLevel() const { return m_level; }
    virtual void setLevel(int32_t level) { m_level = level; }

    // The first record of the list (HeroSkillData, may be null) holding the skill; null when none.
    static HeroSkillData* find(CCArray* learnedSkills, int32_t skillId);

private:
    HeroSkill* m_heroSkill = nullptr;
    int32_t m_level = 0;
};
