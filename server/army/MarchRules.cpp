/*
 * Loads the march constants and the effect tables from the bundle's XML into maps, then answers
 * questions about single marches and players from them. MarchRules::read fills each table once,
 * and the const queries after it only look things up. The queries for speed bonus, march count and
 * troop size all go through effectTotal, which adds up one effect over everything the player has.
 * The speed and bonus found that way are handed to marchTime, which turns cells into a distance
 * and leaves the rest to timeForDistance. Sums are wrapped or clamped on purpose, so that the
 * results agree with the client's 32-bit ones.
 */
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
// The client's numbers of the effects, as item boosts carry them.
constexpr int32_t kSpeedType = 27;
// Each number must go to effectTotal with the name of the same effect: the name searches the
// bundle's tables, the number only the item boosts, so a mismatched pair would mix two effects
// without any error.
constexpr int32_t kSizeType = 0;
constexpr int32_t kSizeRatioType = 28;
constexpr int32_t kMarchCountType = 48;
// The position in this list is the slot number kept in GearKind::type, and effectTotal sizes its
// array of worn pieces by it.
constexpr const char* kGearSlots[] = {"weapon", "armor", "helmet", "boot", "necklace", "ring"};
// Without the bundle's constants a march still takes a while: a minute a cell.
constexpr int32_t kFallbackNumerator = 60000;

// A missing or unreadable attribute reads as 0, so callers can't tell it from a real 0. Where that
// matters, as for troop ids, the attribute is queried directly.
int32_t attribute(const TiXmlElement* e, const char* name)
{
    int value = 0;
    return e->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

// The effects of an element's children by type, each summed as the client sums them.
std::map<std::string, int32_t> effectsOf(const TiXmlElement* parent)
{
    std::map<std::string, int32_t> effects;
    for (const TiXmlElement* e = parent->FirstChildElement("effect"); e != nullptr; e = e->NextSiblingElement("effect")) {
        const char* type = e->Attribute("type");
        // Two children of one type add up: 50 and 30 give 80. A child without a type is skipped.
        if (type != nullptr) effects[type] = add32(effects[type], attribute(e, "param"));
    }
    return effects;
}

int32_t effectIn(const std::map<std::string, int32_t>& effects, const std::string& type)
{
    const auto found = effects.find(type);
    return found != effects.end() ? found->second : 0;
}

// The effects of the last of a file's elements whose `requirement` asks for no more than `held`,
// as the client finds the level a player stands at.
std::map<std::string, int32_t> levelEffects(const TiXmlElement* root, const char* element, const char* requirement,
                                            int64_t held)
{
    std::map<std::string, int32_t> effects;
    for (const TiXmlElement* e = root->FirstChildElement(element); e != nullptr; e = e->NextSiblingElement(element)) {
        // A later match replaces the whole map instead of adding to it, so the order in the file
        // decides, not the size of the requirement. An element without the attribute asks for 0.
        if (attribute(e, requirement) <= held) effects = effectsOf(e);
    }
    return effects;
}

// "5,10" as numbers, each held within 32 bits as the client holds them.
std::vector<int64_t> numbers(const char* list)
{
    std::vector<int64_t> values;
    // "5,10" reads 5, steps over the comma and reads 10. A null or empty list gives no values.
    for (const char* at = list; at != nullptr && *at != '\0';) {
        char* end = nullptr;
        const long long value = std::strtoll(at, &end, 10);
        // Without a number to read strtoll doesn't advance, so the loop would never end; "5,,10"
        // therefore gives just 5.
        if (end == at) break;
        values.push_back(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
        at = *end == ',' ? end + 1 : end;
    }
    return values;
}

// x * y / d in 64 bits, as the client scales a size by a ratio.
int64_t mulDiv(int64_t x, int64_t y, int64_t d)
{
    // The product of two 64-bit factors fits in 128 bits, so only the quotient needs clamping.
    // Division drops the fraction, and d must not be 0.
    const __int128 value = static_cast<__int128>(x) * y / d;
    return static_cast<int64_t>(std::clamp<__int128>(value, INT64_MIN, INT64_MAX));
}

}  // namespace

// A bundle file that gives no root leaves its members at their defaults, and the others are still
// read. Each document is declared outside its if because it owns the elements that root leads to.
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
            // The first troop of an id is kept, as emplace doesn't overwrite; in the tables below
            // that assign by key a later entry replaces the earlier one.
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
                Effects effects = effectsOf(l);
                // Levels without effects aren't stored, since a failed lookup adds nothing to a
                // total anyway.
                if (!effects.empty()) rules.m_researchEffects[{id, attribute(l, "level")}] = std::move(effects);
            }
        }
    }
    TiXmlDocument wonder;
    if (const TiXmlElement* root = parseBundleXml(resources.content("wonder_params.xml"), wonder)) {
        rules.m_wonderDistance = attribute(root, "distance");
        for (const TiXmlElement* t = root->FirstChildElement("wonder_title"); t != nullptr;
             t = t->NextSiblingElement("wonder_title")) {
            Effects effects = effectsOf(t);
            if (!effects.empty()) rules.m_titleEffects[attribute(t, "id")] = std::move(effects);
        }
    }
    TiXmlDocument gears;
    if (const TiXmlElement* root = parseBundleXml(resources.content("gears.xml"), gears)) {
        rules.m_qualityMax = attribute(root, "quality_max");
        for (const TiXmlElement* g = root->FirstChildElement("gear"); g != nullptr;
             g = g->NextSiblingElement("gear")) {
            // A type that matches no slot name leaves kind.type at -1, and effectTotal then passes
            // over such pieces.
            GearKind kind;
            for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(kGearSlots)); ++slot) {
                const char* type = g->Attribute("type");
                if (type != nullptr && std::strcmp(type, kGearSlots[slot]) == 0) kind.type = slot;
            }
            // The kind's first effect of a type counts, as the client finds it.
            for (const TiXmlElement* e = g->FirstChildElement("gear_effect"); e != nullptr;
                 e = e->NextSiblingElement("gear_effect")) {
                const char* type = e->Attribute("effect_type");
                if (type != nullptr) kind.effects.try_emplace(type, GearEffect{attribute(e, "param_min"), attribute(e, "param_max")});
            }
            rules.m_gearKinds[attribute(g, "id")] = std::move(kind);
        }
    }
    TiXmlDocument items;
    if (const TiXmlElement* root = parseBundleXml(resources.content("items.xml"), items)) {
        for (const TiXmlElement* e = root->FirstChildElement("item"); e != nullptr;
             e = e->NextSiblingElement("item")) {
            const char* type = e->Attribute("type");
            const char* effect = e->Attribute("param");
            if (type != nullptr && std::strcmp(type, "gem") == 0 && effect != nullptr)
                rules.m_gemEffects[attribute(e, "id")] = {effect, attribute(e, "sub_param")};
        }
    }
    TiXmlDocument skills;
    if (const TiXmlElement* root = parseBundleXml(resources.content("hero_skill.xml"), skills)) {
        for (const TiXmlElement* e = root->FirstChildElement("hero_skill"); e != nullptr;
             e = e->NextSiblingElement("hero_skill")) {
            // The two lists belong together by position: the first value goes with the first
            // threshold, and so on.
            if (const char* type = e->Attribute("effect_type"))
                rules.m_skillEffects[attribute(e, "id")] = {type, numbers(e->Attribute("level_threshold")),
                                                            numbers(e->Attribute("level_param"))};
        }
    }
    TiXmlDocument vips;
    if (const TiXmlElement* root = parseBundleXml(resources.content("vips.xml"), vips))
        rules.m_vipEffects = levelEffects(root, "vip", "gold_charged", 0);
    TiXmlDocument prisoners;
    if (const TiXmlElement* root = parseBundleXml(resources.content("prisoner_param.xml"), prisoners)) {
        rules.m_nobleEffects = levelEffects(root, "prestige_level", "prestige_requirement", 0);
        rules.m_captivePenalty = attribute(root, "captured_troop_size_ratio_penalty");
    }
    // The three constants are replaced together, which makes the rate 1 without a bonus whatever
    // the troops' speed, and so 60000 ms a cell. A bonus of 1000 doubles the rate and halves the
    // time to 30000 ms.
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
    // The wonder's distance is a constant of the bundle, so the starting cell plays no part here.
    if (toRow == -1 && toColumn == -1) return timeForDistance(static_cast<float>(m_wonderDistance), speed, bonus);
    const int32_t rows = wrap32(int64_t{fromRow} - toRow);
    const int32_t columns = wrap32(int64_t{fromColumn} - toColumn);
    const int32_t squared = wrap32(int64_t{rows} * rows + int64_t{columns} * columns);
    // A wrapped sum can be negative, and its root would be NaN, which timeForDistance answers with
    // its longest time. Such a sum counts as no distance instead. Going from 3, 4 to 0, 0 gives 25
    // and so 5 cells.
    return timeForDistance(squared > 0 ? std::sqrt(static_cast<float>(squared)) : 0.0F, speed, bonus);
}

int64_t MarchRules::timeForDistance(float distance, int32_t speed, int32_t bonus) const
{
    // With a base of 10, a factor of 2, a speed of 20 and a bonus of 250 this is 1250 * 50 / 1000
    // = 62, the half being dropped. A numerator of 60000 over 5 cells then takes 300000 / 62, so
    // 4838 ms.
    const int32_t rate = wrap32(int64_t{wrap32(int64_t{bonus} + 1000)} *
                              wrap32(int64_t{m_speedBase} + int64_t{m_speedFactor} * speed)) /
                         1000;
    // A bonus that stops the troops (or worse) leaves them at the slowest pace there is.
    const float time = static_cast<float>(m_numerator) * distance / static_cast<float>(rate > 0 ? rate : 1);
    // Written as a negation so that NaN fails it too; converting such a value, or one beyond 64
    // bits, to an integer is undefined. A quarter of the maximum leaves room to add a point in
    // time to it.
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
        // A troop the bundle doesn't list counts as speed 0 and so slows down the whole march.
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
    return effectTotal(player, city, wonderTitle, kSpeedEffect, kSpeedType, now);
}

int32_t MarchRules::marchCount(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle, int64_t now) const
{
    return effectTotal(player, city, wonderTitle, "troop_march_count", kMarchCountType, now);
}

int32_t MarchRules::troopSize(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle, bool captured,
                              int64_t now) const
{
    // The flat total comes first, then the ratio, then the penalty on the scaled size. A total of
    // 400 makes 500, a ratio of 200 makes 600, and a penalty of 250 leaves 450.
    const int32_t size = add32(kBaseTroopSize, effectTotal(player, city, wonderTitle, "troop_size", kSizeType, now));
    const int32_t ratio = effectTotal(player, city, wonderTitle, "troop_size_ratio", kSizeRatioType, now);
    auto result = static_cast<int32_t>(mulDiv(size, 1000 + int64_t{ratio}, 1000));
    if (captured) result = static_cast<int32_t>(mulDiv(result, 1000 - int64_t{m_captivePenalty}, 1000));
    return result;
}

int32_t MarchRules::effectTotal(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle,
                                const std::string& type, int32_t number, int64_t now) const
{
    // Summed in 64 bits and wrapped once: the same as the client's 32-bit sums that wrap.
    int64_t total = city.effect(player.buildings, type);
    for (const auto& research : player.researches) {
        // The key is research and level together, so an entry finds the effects of exactly its
        // level, with no lower level's added.
        const auto found = m_researchEffects.find(research);
        if (found != m_researchEffects.end()) total += effectIn(found->second, type);
    }
    for (const auto& [skill, level] : player.hero.skills) {
        const auto found = m_skillEffects.find(skill);
        if (found == m_skillEffects.end() || found->second.type != type || level <= 0) continue;
        // Each band's levels add the band's value, up to the skill's level.
        const SkillEffect& effect = found->second;
        __int128 value = 0;
        int64_t previous = 0;
        for (size_t i = 0; i < std::min(effect.thresholds.size(), effect.params.size()); ++i) {
            const int64_t upTo = std::min<int64_t>(effect.thresholds[i], level);
            // With thresholds 5, 10 and values 2, 3, level 7 gives 5 * 2 + 2 * 3 = 16. Levels past
            // the last threshold add nothing. The thresholds have to rise, or a band would count
            // negative levels.
            value += (upTo - previous) * effect.params[i];
            // Going on would subtract: after a threshold of 10, level 7 would count as -3 levels
            // in the next band.
            if (effect.thresholds[i] >= level) break;
            previous = effect.thresholds[i];
        }
        total += static_cast<int64_t>(std::clamp<__int128>(value, INT32_MIN, INT32_MAX));
    }
    total += effectIn(m_vipEffects, type);
    // One piece a slot counts, the last worn of its slot, with the gems set in it.
    const ServerGearPlayer::Piece* worn[std::size(kGearSlots)] = {};
    for (const ServerGearPlayer::Piece& piece : player.gear.pieces) {
        const auto kind = m_gearKinds.find(piece.gear);
        // A slot of -1 must not get through, as it indexes the array on the next line.
        if (!piece.equipped || kind == m_gearKinds.end() || kind->second.type < 0) continue;
        worn[kind->second.type] = &piece;
    }
    for (const ServerGearPlayer::Piece* piece : worn) {
        if (piece == nullptr) continue;
        // The kind is sure to be there, because only pieces whose kind was found are put in worn.
        const GearKind& kind = m_gearKinds.at(piece->gear);
        const auto effect = kind.effects.find(type);
        if (effect != kind.effects.end()) {
            int64_t value = effect->second.least;
            // Below 2 there is nothing to interpolate and the division could be by 0, so the least
            // value stands. From 10 to 50 with a highest quality of 5, quality 3 gives 10 + 40 * 2
            // / 4 = 30.
            if (m_qualityMax >= 2) {
                const int64_t steps = std::clamp(piece->quality, 1, m_qualityMax) - 1;
                value += (int64_t{effect->second.most} - effect->second.least) * steps / (m_qualityMax - 1);
            }
            total += static_cast<int32_t>(value);
        }
        // Gems count even when the piece itself has no effect of this type. Their sum is clamped
        // after each gem rather than wrapped.
        int64_t gems = 0;
        for (const int32_t gem : piece->gems) {
            const auto found = m_gemEffects.find(gem);
            if (found != m_gemEffects.end() && found->second.first == type)
                gems = std::clamp<int64_t>(gems + found->second.second, INT32_MIN, INT32_MAX);
        }
        total += gems;
    }
    const auto title = m_titleEffects.find(wonderTitle);
    if (title != m_titleEffects.end()) total += effectIn(title->second, type);
    total += effectIn(m_nobleEffects, type);
    for (const ServerHeroPlayer::Boost& boost : player.hero.boosts) {
        // The first boost still running counts alone, even if others of its number follow. One
        // that ends exactly now is over.
        if (boost.type == number && boost.end > now) {
            total += boost.value;
            break;
        }
    }
    return wrap32(total);
}
