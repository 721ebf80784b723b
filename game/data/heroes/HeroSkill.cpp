/*
 * Reads one hero skill from XML and computes its value, unlock state and display texts.
 * getValueAtLevel() is the base of both effect texts, which show its tenths of a percent as a
 * percentage. The skill stores no learned level itself: callers pass one in, or it is looked up
 * among the skills of the current player's hero.
 */
#include "data/heroes/HeroSkill.h"

#include <algorithm>
#include <climits>

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/StringResCache.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillData.h"
#include "framework/MISafeFormat.h"
#include "model/Hero.h"
#include "model/Player.h"

HeroSkill::~HeroSkill()
{
    for (CCString* text : {m_name, m_description, m_image})
        if (text != nullptr) text->release();
}

bool HeroSkill::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "HeroSkill");
    r.integer("id", &m_id);
    r.stringResource("name_res_id", &m_name);
    r.string("image", &m_image);
    r.stringResource("description_res_id", &m_description);
    r.integer("level_max", &m_levelMax);
    r.intList("level_threshold", &m_levelThresholds);
    r.intList("level_param", &m_levelParams);
    r.integer("unlock_hero_skill_id", &m_unlockHeroSkillId);
    r.integer("unlock_hero_skill_level", &m_unlockHeroSkillLevel);
    r.effectType("effect_type", &m_effectType);
    return r.ok();
}

int32_t HeroSkill::getValueAtLevel(int32_t level) const
{
    // Wide sums: levels and params come from data and the server.
    int64_t sum = 0;
    // Upper level of the band before, so threshold - previous is the number of levels in a band.
    // This relies on the thresholds rising.
    int64_t previous = 0;
    // Both lists are read at the same band: a downloaded file may give one shorter than the other.
    const size_t bands = std::min(m_levelThresholds.size(), m_levelParams.size());
    for (size_t i = 0; i < bands; ++i) {
        const int64_t threshold = m_levelThresholds[i];
        // The level ends inside this band, so only part of it counts. With thresholds 10 and 20
        // and params 5 and 3, level 15 gives 10 * 5 + 5 * 3 = 65, and level 25 stops at 10 * 5 +
        // 10 * 3 = 80.
        if (threshold >= level) {
            sum += (static_cast<int64_t>(level) - previous) * m_levelParams[i];
            break;
        }
        sum += (threshold - previous) * m_levelParams[i];
        previous = threshold;
    }
    // Held at the 32-bit limits, as a plain cast would not keep the value of a larger sum.
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int32_t>(sum);
}

bool HeroSkill::isUnlocked(CCArray* learnedSkills) const
{
    if (m_unlockHeroSkillId == -1) return true;
    HeroSkillData* learned = HeroSkillData::find(learnedSkills, m_unlockHeroSkillId);
    // A required skill that is not learned at all keeps this one locked, whatever level is asked
    // for.
    return learned != nullptr && learned->getLevel() >= m_unlockHeroSkillLevel;
}

std::string HeroSkill::getRequirementText() const
{
    if (m_unlockHeroSkillId == -1) return std::string();
    HeroSkill* required = HeroSkillCache::sharedHeroSkillCache()->getHeroSkill(m_unlockHeroSkillId);
    // A required id that the skill table lacks still gives a text, just without a name.
    const char* name = required != nullptr ? required->getName()->getCString() : "";
    return safeFormat("%s:%s Lv %d", getString("requirement"), name, m_unlockHeroSkillLevel);
}

std::string HeroSkill::getCurrentEffectText(int32_t learnedLevel) const
{
    // Dividing by 10.0 rather than 10 keeps the decimal: 65 shows as "+6.5%".
    return safeFormat("%s:+%.1f%%", getString("current"), getValueAtLevel(learnedLevel) / 10.0);
}

std::string HeroSkill::getNextLevelEffectText(int32_t learnedLevel) const
{
    // The first test keeps a skill that is not learned from showing as maxed when level_max is 0.
    if (learnedLevel > 0 && learnedLevel >= m_levelMax)
        return safeFormat("%s:%s", getString("next_level"), getString("max"));
    const int32_t next = learnedLevel > 0 ? learnedLevel + 1 : 1;
    return safeFormat("%s:+%.1f%%", getString("next_level"), getValueAtLevel(next) / 10.0);
}

CCArray* HeroSkill::playerHeroSkills()
{
    return Player::sharedPlayer()->getHero()->getSkills();
}

int32_t HeroSkill::playerHeroLevel() const
{
    // Finds the learned entry by this skill's own id, since the level is kept there.
    HeroSkillData* learned = HeroSkillData::find(playerHeroSkills(), m_id);
    return learned != nullptr ? learned->getLevel() : 0;
}
