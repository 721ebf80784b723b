/*
 * Turns four XML documents of the bundle into tables of skills, items, per-level numbers and
 * prison values, then answers lookups from them. Each document is read on its own, so one that
 * yields no root leaves its values as constructed while the others still load. Levels count from 1
 * and go through entryAt, which gives the caller's own "missing" value outside the list.
 * addExperience is where these tables change a hero, climbing levels with expToNext and pointsAt.
 */
#include "account/HeroRules.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "service/BundleXml.h"

namespace {

// The numbers of a comma list such as "100,300,700"; a piece that is no number ends the list.
std::vector<int64_t> numbersOf(const char* text)
{
    // A null text gives an empty list. "100,,300" gives just 100, because the empty piece ends the
    // reading.
    std::vector<int64_t> numbers;
    while (text != nullptr && *text != '\0') {
        char* end = nullptr;
        // strtoll reports overflow through errno but never clears it, so an older error would
        // otherwise be taken for this number's.
        errno = 0;
        const long long value = std::strtoll(text, &end, 10);
        if (end == text || errno == ERANGE) break;
        numbers.push_back(value);
        text = *end == ',' ? end + 1 : end;
        if (*end != ',') break;
    }
    return numbers;
}

int32_t attributeOr(const TiXmlElement* element, const char* name, int32_t fallback)
{
    int value = fallback;
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : fallback;
}

// For values that may exceed 32 bits. Exactly one number must come out of the text: "5,6" falls
// back, while "30s" reads as 30.
int64_t wideAttributeOr(const TiXmlElement* element, const char* name, int64_t fallback)
{
    const char* text = element->Attribute(name);
    const std::vector<int64_t> numbers = numbersOf(text);
    return numbers.size() == 1 ? numbers[0] : fallback;
}

// Level 1 is the first entry: in 100,300,700 level 3 gives 700, while levels 0 and 4 give the
// missing value.
int64_t entryAt(const std::vector<int64_t>& list, int32_t level, int64_t missing)
{
    if (level < 1 || static_cast<size_t>(level) > list.size()) return missing;
    return list[static_cast<size_t>(level) - 1];
}

}  // namespace

HeroRules HeroRules::parse(const ResourceList& resources)
{
    HeroRules rules;
    // The document owns the elements that root leads to, so it is declared outside the if and
    // outlives the loop.
    TiXmlDocument skills;
    if (const TiXmlElement* root = parseBundleXml(resources.content("hero_skill.xml"), skills)) {
        for (const TiXmlElement* e = root->FirstChildElement("hero_skill"); e != nullptr;
             e = e->NextSiblingElement("hero_skill")) {
            Skill skill;
            skill.id = attributeOr(e, "id", -1);
            skill.levelMax = attributeOr(e, "level_max", 0);
            skill.unlockSkill = attributeOr(e, "unlock_hero_skill_id", -1);
            skill.unlockLevel = attributeOr(e, "unlock_hero_skill_level", 0);
            // An entry without a usable id is dropped, and emplace keeps the first of two with the
            // same id.
            if (skill.id >= 0) rules.m_skills.emplace(skill.id, skill);
        }
    }
    TiXmlDocument items;
    if (const TiXmlElement* root = parseBundleXml(resources.content("items.xml"), items)) {
        for (const TiXmlElement* e = root->FirstChildElement("item"); e != nullptr; e = e->NextSiblingElement("item")) {
            Item item;
            item.id = attributeOr(e, "id", -1);
            const char* type = e->Attribute("type");
            const char* param = e->Attribute("param");
            // A std::string must not be built from a null pointer, which is what an absent
            // attribute gives.
            item.type = type != nullptr ? type : "";
            item.param = param != nullptr ? param : "";
            item.subParam = wideAttributeOr(e, "sub_param", 0);
            item.duration = wideAttributeOr(e, "duration", 0);
            if (item.id >= 0) rules.m_items.emplace(item.id, item);
        }
    }
    TiXmlDocument gameData;
    if (const TiXmlElement* root = parseBundleXml(resources.content("gamedata.xml"), gameData)) {
        rules.m_expMax = numbersOf(root->Attribute("hero_exp_max"));
        rules.m_pointsPerLevel = numbersOf(root->Attribute("hero_skill_point_per_level"));
        rules.m_resetCosts = numbersOf(root->Attribute("hero_skill_reset_cost"));
        rules.m_nicknameCost = attributeOr(root, "nickname_change_cost", 0);
        // At the fallback of 0 changeNickname refuses every name, as none is short enough.
        rules.m_nicknameLengthMax = attributeOr(root, "nickname_length_max", 0);
    }
    TiXmlDocument prison;
    if (const TiXmlElement* root = parseBundleXml(resources.content("prisoner_param.xml"), prison)) {
        rules.m_executeTime = wideAttributeOr(root, "execute_time_base", 0);
        rules.m_escapeTime = wideAttributeOr(root, "escape_time", 0);
        rules.m_rescueDenominator = attributeOr(root, "rescue_cost_denominator", 0);
    }
    return rules;
}

const HeroRules::Skill* HeroRules::skill(int32_t id) const
{
    const auto found = m_skills.find(id);
    return found == m_skills.end() ? nullptr : &found->second;
}

const HeroRules::Item* HeroRules::item(int32_t id) const
{
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : &found->second;
}

int64_t HeroRules::expToNext(int32_t level) const
{
    // The last entry is the top level's: nothing comes after it.
    if (level >= levelCount()) return -1;
    return entryAt(m_expMax, level, -1);
}

int32_t HeroRules::pointsAt(int32_t level) const
{
    return static_cast<int32_t>(entryAt(m_pointsPerLevel, level, 0));
}

// The -1 for a level without a price is what skillReset tests for; a listed 0 is a free reset.
int64_t HeroRules::resetCost(int32_t level) const
{
    return entryAt(m_resetCosts, level, -1);
}

bool HeroRules::addExperience(ServerHeroPlayer& hero, int64_t amount) const
{
    if (amount <= 0) return false;
    // Stops at INT64_MAX instead of overflowing; the subtraction is on the right so that the test
    // itself cannot overflow while exp is not negative.
    hero.exp = amount > INT64_MAX - hero.exp ? INT64_MAX : hero.exp + amount;
    // exp counts from the start of the current level, and one gain may cross several. With
    // 100,300,700, level 1 at 50 gaining 400 has 450: 100 goes for level 2, 300 for level 3, and
    // 50 stays, as level 3 is the last. An entry of 0 also stops the climb.
    for (int64_t needed = expToNext(hero.level); needed > 0 && hero.exp >= needed;
         needed = expToNext(hero.level)) {
        hero.exp -= needed;
        ++hero.level;
        // Read after the increment, so the points are those of the level just reached.
        hero.skillPoints += pointsAt(hero.level);
    }
    return true;
}
