#include "army/MarchRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "items/ShopRules.h"
#include "service/BundleXml.h"
#include "service/ServerPlayer.h"
#include "service/Wrap32.h"

namespace {

constexpr const char* kSpeedEffect = "troop_speed";
// The client's number of the effect, as item boosts carry it.
constexpr int32_t kSpeedType = 27;
constexpr const char* kGearSlots[] = {"weapon", "armor", "helmet", "boot", "necklace", "ring"};
// Without the bundle's constants a march still takes a while: a minute a cell.
constexpr int32_t kFallbackNumerator = 60000;

int32_t attribute(const TiXmlElement* e, const char* name)
{
    int value = 0;
    return e->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

// The "troop_speed" effects of an element's children, summed.
int32_t speedEffects(const TiXmlElement* parent)
{
    int64_t total = 0;
    for (const TiXmlElement* e = parent->FirstChildElement("effect"); e != nullptr; e = e->NextSiblingElement("effect")) {
        const char* type = e->Attribute("type");
        if (type != nullptr && std::strcmp(type, kSpeedEffect) == 0) total += attribute(e, "param");
    }
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

bool isSpeed(const char* name)
{
    return name != nullptr && std::strcmp(name, kSpeedEffect) == 0;
}

// "5,10" as numbers, each held within 32 bits as the client holds them.
std::vector<int64_t> numbers(const char* list)
{
    std::vector<int64_t> values;
    for (const char* at = list; at != nullptr && *at != '\0';) {
        char* end = nullptr;
        const long long value = std::strtoll(at, &end, 10);
        if (end == at) break;
        values.push_back(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
        at = *end == ',' ? end + 1 : end;
    }
    return values;
}

}  // namespace

MarchRules MarchRules::read(const ResourceList& resources)
{
    MarchRules rules;
    TiXmlDocument troops;
    if (const TiXmlElement* root = parseBundleXml(resources.content("troops.xml"), troops)) {
        rules.m_numerator = attribute(root, "move_numerator");
        rules.m_speedBase = attribute(root, "move_speed_base");
        rules.m_speedFactor = attribute(root, "move_speed_factor");
        rules.m_scoutSpeed = attribute(root, "scout_speed");
        for (const TiXmlElement* e = root->FirstChildElement("troop"); e != nullptr; e = e->NextSiblingElement("troop")) {
            int id = 0;
            if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS) rules.m_speeds.emplace(id, attribute(e, "speed"));
        }
    }
    TiXmlDocument researches;
    if (const TiXmlElement* root = parseBundleXml(resources.content("researches.xml"), researches)) {
        for (const TiXmlElement* r = root->FirstChildElement("research"); r != nullptr;
             r = r->NextSiblingElement("research")) {
            const int32_t id = attribute(r, "id");
            for (const TiXmlElement* l = r->FirstChildElement("research_level"); l != nullptr;
                 l = l->NextSiblingElement("research_level")) {
                if (const int32_t bonus = speedEffects(l)) rules.m_researchBonus[{id, attribute(l, "level")}] = bonus;
            }
        }
    }
    TiXmlDocument wonder;
    if (const TiXmlElement* root = parseBundleXml(resources.content("wonder_params.xml"), wonder)) {
        rules.m_wonderDistance = attribute(root, "distance");
        for (const TiXmlElement* t = root->FirstChildElement("wonder_title"); t != nullptr;
             t = t->NextSiblingElement("wonder_title")) {
            if (const int32_t bonus = speedEffects(t)) rules.m_titleBonus[attribute(t, "id")] = bonus;
        }
    }
    TiXmlDocument gears;
    if (const TiXmlElement* root = parseBundleXml(resources.content("gears.xml"), gears)) {
        rules.m_qualityMax = attribute(root, "quality_max");
        for (const TiXmlElement* g = root->FirstChildElement("gear"); g != nullptr;
             g = g->NextSiblingElement("gear")) {
            GearSpeed speed;
            for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(kGearSlots)); ++slot) {
                const char* type = g->Attribute("type");
                if (type != nullptr && std::strcmp(type, kGearSlots[slot]) == 0) speed.type = slot;
            }
            // The kind's first effect of the type counts, as the client finds it.
            for (const TiXmlElement* e = g->FirstChildElement("gear_effect"); e != nullptr && !speed.speeds;
                 e = e->NextSiblingElement("gear_effect")) {
                if (!isSpeed(e->Attribute("effect_type"))) continue;
                speed = {speed.type, true, attribute(e, "param_min"), attribute(e, "param_max")};
            }
            rules.m_gearSpeed[attribute(g, "id")] = speed;
        }
    }
    TiXmlDocument items;
    if (const TiXmlElement* root = parseBundleXml(resources.content("items.xml"), items)) {
        for (const TiXmlElement* e = root->FirstChildElement("item"); e != nullptr;
             e = e->NextSiblingElement("item")) {
            const char* type = e->Attribute("type");
            if (type != nullptr && std::strcmp(type, "gem") == 0 && isSpeed(e->Attribute("param")))
                rules.m_gemBonus[attribute(e, "id")] = attribute(e, "sub_param");
        }
    }
    TiXmlDocument skills;
    if (const TiXmlElement* root = parseBundleXml(resources.content("hero_skill.xml"), skills)) {
        for (const TiXmlElement* e = root->FirstChildElement("hero_skill"); e != nullptr;
             e = e->NextSiblingElement("hero_skill")) {
            if (isSpeed(e->Attribute("effect_type")))
                rules.m_skillBonus[attribute(e, "id")] = {numbers(e->Attribute("level_threshold")),
                                                          numbers(e->Attribute("level_param"))};
        }
    }
    if (rules.m_numerator <= 0) {
        rules.m_numerator = kFallbackNumerator;
        rules.m_speedBase = 1;
        rules.m_speedFactor = 0;
    }
    return rules;
}

int64_t MarchRules::marchTime(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn, int32_t speed,
                              int32_t bonus) const
{
    if (toRow == -1 && toColumn == -1) return timeForDistance(static_cast<float>(m_wonderDistance), speed, bonus);
    const int32_t rows = wrap32(int64_t{fromRow} - toRow);
    const int32_t columns = wrap32(int64_t{fromColumn} - toColumn);
    const int32_t squared = wrap32(int64_t{rows} * rows + int64_t{columns} * columns);
    return timeForDistance(squared > 0 ? std::sqrt(static_cast<float>(squared)) : 0.0F, speed, bonus);
}

int64_t MarchRules::timeForDistance(float distance, int32_t speed, int32_t bonus) const
{
    const int32_t rate = wrap32(int64_t{wrap32(int64_t{bonus} + 1000)} *
                              wrap32(int64_t{m_speedBase} + int64_t{m_speedFactor} * speed)) /
                         1000;
    // A bonus that stops the troops (or worse) leaves them at the slowest pace there is.
    const float time = static_cast<float>(m_numerator) * distance / static_cast<float>(rate > 0 ? rate : 1);
    if (!(time >= 0.0F && time <= 9.2e18F)) return std::numeric_limits<int64_t>::max() / 4;
    return static_cast<int64_t>(time);
}

int32_t MarchRules::slowestSpeed(const std::vector<std::pair<int32_t, int32_t>>& troops) const
{
    bool any = false;
    int32_t slowest = std::numeric_limits<int32_t>::max();
    for (const auto& [id, count] : troops) {
        if (count <= 0) continue;
        const auto found = m_speeds.find(id);
        const int32_t speed = found != m_speeds.end() ? found->second : 0;
        slowest = any ? std::min(slowest, speed) : speed;
        any = true;
    }
    return any ? slowest : m_scoutSpeed;
}

int32_t MarchRules::speedBonus(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle, bool starving,
                               int64_t now) const
{
    // A starving army marches without any bonus.
    if (starving) return 0;
    // Summed in 64 bits and wrapped once: the same as the client's 32-bit sums that wrap.
    int64_t total = city.effect(player.buildings, kSpeedEffect);
    for (const auto& research : player.researches) {
        const auto found = m_researchBonus.find(research);
        if (found != m_researchBonus.end()) total += found->second;
    }
    for (const auto& [skill, level] : player.hero.skills) {
        const auto found = m_skillBonus.find(skill);
        if (found == m_skillBonus.end() || level <= 0) continue;
        // Each band's levels add the band's bonus, up to the skill's level.
        const auto& [thresholds, params] = found->second;
        __int128 value = 0;
        int64_t previous = 0;
        for (size_t i = 0; i < std::min(thresholds.size(), params.size()); ++i) {
            const int64_t upTo = std::min<int64_t>(thresholds[i], level);
            value += (upTo - previous) * params[i];
            if (thresholds[i] >= level) break;
            previous = thresholds[i];
        }
        total += static_cast<int64_t>(std::clamp<__int128>(value, INT32_MIN, INT32_MAX));
    }
    // One piece a slot counts, the last worn of its slot, with the gems set in it.
    const ServerGearPlayer::Piece* worn[std::size(kGearSlots)] = {};
    for (const ServerGearPlayer::Piece& piece : player.gear.pieces) {
        const auto kind = m_gearSpeed.find(piece.gear);
        if (!piece.equipped || kind == m_gearSpeed.end() || kind->second.type < 0) continue;
        worn[kind->second.type] = &piece;
    }
    for (const ServerGearPlayer::Piece* piece : worn) {
        if (piece == nullptr) continue;
        const GearSpeed& kind = m_gearSpeed.at(piece->gear);
        if (kind.speeds) {
            int64_t value = kind.least;
            if (m_qualityMax >= 2) {
                const int64_t steps = std::clamp(piece->quality, 1, m_qualityMax) - 1;
                value += (int64_t{kind.most} - kind.least) * steps / (m_qualityMax - 1);
            }
            total += static_cast<int32_t>(value);
        }
        int64_t gems = 0;
        for (const int32_t gem : piece->gems) {
            const auto found = m_gemBonus.find(gem);
            if (found != m_gemBonus.end()) gems = std::clamp<int64_t>(gems + found->second, INT32_MIN, INT32_MAX);
        }
        total += gems;
    }
    const auto title = m_titleBonus.find(wonderTitle);
    if (title != m_titleBonus.end()) total += title->second;
    for (const ServerHeroPlayer::Boost& boost : player.hero.boosts) {
        if (boost.type == kSpeedType && boost.end > now) {
            total += boost.value;
            break;
        }
    }
    return wrap32(total);
}
