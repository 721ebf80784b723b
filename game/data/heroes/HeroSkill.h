#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCObject.h"

class CCArray;
class CCString;
class TiXmlElement;

// A skill the hero learns: it raises one effect by an amount that grows with its level in bands.
class HeroSkill : public CCObject
{
public:
    HeroSkill() = default;
    ~HeroSkill() override;

    // "id", "name_res_id", "image", "description_res_id", "level_max", "level_threshold",
    // "level_param", "unlock_hero_skill_id", "unlock_hero_skill_level" and "effect_type", all
    // required; the two lists must have the same length. False (logged as "HeroSkill failed to
    // init") otherwise.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getDescription() const { return m_description; }
    virtual CCString* getImage() const { return m_image; }
    virtual int32_t getLevelMax() const { return m_levelMax; }
    // The upper level of each band, and the value added per level inside it (tenths of a
    // percent); both of the same length.
    virtual const std::vector<int32_t>& getLevelThresholds() const { return m_levelThresholds; }
    virtual const std::vector<int32_t>& getLevelParams() const { return m_levelParams; }
    // -1 when no other skill must be learned first.
    virtual int32_t getUnlockHeroSkillId() const { return m_unlockHeroSkillId; }
    virtual int32_t getUnlockHeroSkillLevel() const { return m_unlockHeroSkillLevel; }
    virtual int32_t getEffectType() const { return m_effectType; }

    // The skill's value at the level, in tenths of a percent: 0 up to level 0; levels above the
    // last band add nothing.
    int32_t getValueAtLevel(int32_t level) const;
    // Whether the hero, whose learned skills (HeroSkillData, null for none) are given, may learn
    // this skill; without a list, the current player's hero's.
    bool isUnlocked(CCArray* learnedSkills) const;
    bool isUnlocked() const { return isUnlocked(playerHeroSkills()); }
    // "requirement:<skill> Lv <level>", or "" when nothing is required.
    std::string getRequirementText() const;
    // The value at the level the hero holds the skill (0 when not learned) and at the next level;
    // without a level, the level at which the current player's hero holds it.
    std::string getCurrentEffectText(int32_t learnedLevel) const;
    std::string getNextLevelEffectText(int32_t learnedLevel) const;
    std::string getCurrentEffectText() const { return getCurrentEffectText(playerHeroLevel()); }
    std::string getNextLevelEffectText() const { return getNextLevelEffectText(playerHeroLevel()); }

    // The learned skills of the current player's hero.
    static CCArray* playerHeroSkills();

private:
    // The level at which the current player's hero holds this skill; 0 when it does not.
    int32_t playerHeroLevel() const;

    int32_t m_id = -1;
    CCString* m_name = nullptr;
    CCString* m_description = nullptr;
    CCString* m_image = nullptr;
    int32_t m_levelMax = 0;
    std::vector<int32_t> m_levelThresholds;
    std::vector<int32_t> m_levelParams;
    int32_t m_unlockHeroSkillId = -1;
    int32_t m_unlockHeroSkillLevel = 0;
    int32_t m_effectType = -1;
};
