#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "account/ServerHeroPlayer.h"
#include "service/ResourceList.h"

// What the hero, item and prison requests need of the bundle: "hero_skill.xml", the hero and
// nickname constants of "gamedata.xml", "items.xml", the items of "shop.xml" and
// "prisoner_param.xml". A file that cannot be read leaves its part empty, so that the requests
// needing it are refused.
class HeroRules
{
public:
    struct Skill
    {
        int32_t id = 0;
        int32_t levelMax = 0;
        int32_t unlockSkill = -1;  // -1: open from the start
        int32_t unlockLevel = 0;
    };

    struct Item
    {
        int32_t id = 0;
        std::string type;
        std::string param;  // an effect name or a number, by the type
        int64_t subParam = 0;
        int64_t duration = 0;
    };

    static HeroRules parse(const ResourceList& resources);

    // Null for an id the data lacks.
    const Skill* skill(int32_t id) const;
    const Item* item(int32_t id) const;

    // The number of hero levels; the experience needed at a level to reach the next, -1 at the
    // top level or past the list.
    int32_t levelCount() const { return static_cast<int32_t>(m_expMax.size()); }
    int64_t expToNext(int32_t level) const;
    // Skill points gained on reaching a level; 0 past the list.
    int32_t pointsAt(int32_t level) const;
    // Adds experience to the hero, raising his level while it reaches the next one and giving
    // each new level's skill points; at the top level it only adds up. False when nothing changed.
    bool addExperience(ServerHeroPlayer& hero, int64_t amount) const;
    // The gold price of a skill reset at a hero level; -1 when the data has none for it.
    int64_t resetCost(int32_t level) const;

    int32_t nicknameCost() const { return m_nicknameCost; }
    int32_t nicknameLengthMax() const { return m_nicknameLengthMax; }
    int64_t executeTime() const { return m_executeTime; }
    int64_t escapeTime() const { return m_escapeTime; }
    int32_t rescueDenominator() const { return m_rescueDenominator; }

private:
    std::map<int32_t, Skill> m_skills;
    std::map<int32_t, Item> m_items;
    std::vector<int64_t> m_expMax;
    std::vector<int64_t> m_pointsPerLevel;
    std::vector<int64_t> m_resetCosts;
    int32_t m_nicknameCost = 0;
    int32_t m_nicknameLengthMax = 0;
    int64_t m_executeTime = 0;
    int64_t m_escapeTime = 0;
    int32_t m_rescueDenominator = 0;
};
