#pragma once

#include <cstdint>

#include "data/heroes/HeroSkillGraph.h"

class HeroSkill;

// A skill button of the skill tree.
class HeroSkillGraphSkill : public HeroSkillGraph
{
public:
    // The base's positions, then "skill_id".
    bool initWithXml(const TiXmlElement* element) override;
    int32_t getSkillId() const { return m_skillId; }
    // Null when the skill table does not hold the id.
    HeroSkill* getHeroSkill() const;

private:
    int32_t m_skillId = -1;
};
