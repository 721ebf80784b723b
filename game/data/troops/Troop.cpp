/*
 * Turns a troop's XML attributes into its stats, type lists and costs, and works out what a given
 * player gets from it. A single table ties each type number to its XML name, display text and
 * effect numbers, so parsing, display and bonuses all rest on the order of its rows. The troop
 * stores nothing about the player: bonuses, unlocking and counts are asked of the PlayerLookup on
 * each call.
 */
#include "data/troops/Troop.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/Cost.h"
#include "data/RecordReader.h"
#include "data/StringResCache.h"
#include "data/WrappingMath.h"
#include "data/city/PlayerLookup.h"
#include "framework/MIUtils.h"

namespace {

struct TypeInfo
{
    const char* name;
    const char* textKey;
    int32_t attackEffect;
    int32_t defenceEffect;
};

// The row index is the number kept in m_type, so rows must stay in the order 0 to 4. A siege troop
// (3), for example, takes its own attack bonus from effect 22 and its defence bonus from effect
// 42.
const TypeInfo kTypes[Troop::kTypeCount] = {
    {"mage", "troop_type_mage", 18, 39},       {"warrior", "troop_type_warrior", 20, 41},
    {"ranged", "troop_type_ranged", 19, 40},   {"siege", "troop_type_siege", 22, 42},
    {"defence", "troop_type_defence", 23, 43},
};

constexpr int32_t kTroopAttack = 21;
constexpr int32_t kTroopHealth = 24;
constexpr int32_t kTroopDefence = 25;
constexpr int32_t kTroopSpeed = 27;
constexpr int32_t kTroopLoad = 36;
constexpr int32_t kTroopUnlock = 46;

const TypeInfo* typeInfo(int32_t type)
{
    // The range check matters because m_type and the type lists can hold -1 for an unknown name,
    // which would read before the table.
    return type >= 0 && type < Troop::kTypeCount ? &kTypes[type] : nullptr;
}

// A comma list of type names into the array.
void readTypeList(const char* text, CCArray* types)
{
    // Empty text means no types; returning here keeps an empty name from being looked up and
    // stored as -1.
    if (*text == '\0') return;
    for (const std::string& name : splitString(text, ",")) {
        auto* type = new CCInteger(Troop::typeFromName(name.c_str()));
        types->addObject(type);
        // The array holds its own reference, so the one from new is given up.
        type->release();
    }
}

}  // namespace

Troop::Troop() : m_strongTypes(new CCArray()), m_weakTypes(new CCArray()), m_costs(new CCArray()) {}

Troop::~Troop()
{
    // These stay null when the XML was never read or lacked them, while the three arrays exist
    // from construction on.
    for (CCString* string : {m_name, m_image, m_animation}) {
        if (string != nullptr) string->release();
    }
    m_strongTypes->release();
    m_weakTypes->release();
    m_costs->release();
}

// All attributes are read first and checked once with ok(); power is computed after that check
// because it needs attack, health and defence. With attack 50, health 100 and defence 20 it is 50
// x 100 x 120 / 1000 = 600. The division comes after the wrapping product, so it does not prevent
// a wrap.
bool Troop::initWithXml(const TiXmlElement* element)
{
    RecordReader attributes(element, nullptr);
    attributes.integer("id", &m_id).stringResource("name_res_id", &m_name);
    const char* type = attributes.text("type");
    // An unknown name only leaves -1 here; it does not by itself make the troop fail.
    if (type != nullptr) m_type = typeFromName(type);
    const char* strong = attributes.text("strong_type");
    if (strong != nullptr) readTypeList(strong, m_strongTypes);
    const char* weak = attributes.text("weak_type");
    if (weak != nullptr) readTypeList(weak, m_weakTypes);
    attributes.string("image", &m_image)
        .string("animation", &m_animation)
        .integer("attack", &m_attack)
        .integer("defence", &m_defence)
        .integer("load", &m_load)
        .integer("health", &m_health)
        .integer("speed", &m_speed)
        .integer("upkeep", &m_upkeep)
        .integer64("duration", &m_duration)
        .integer64("heal_duration", &m_healDuration)
        .integer("initial_unlock", &m_initialUnlock)
        .integer("tier", &m_tier)
        .integer("score", &m_score);
    if (!attributes.ok()) {
        CCLog("%s failed to init", "Troop");
        return false;
    }
    // The product wraps in 32 bits, as the server computes it.
    m_power =
        WrappingMath::mul32(WrappingMath::mul32(m_attack, m_health), WrappingMath::add32(m_defence, 100)) /
        1000;
    for (const TiXmlElement* child = element->FirstChildElement("cost"); child != nullptr;
         child = child->NextSiblingElement("cost")) {
        Cost* cost = Cost::createWithXml(child);
        // A cost that cannot be created is left out and the troop still loads.
        if (cost == nullptr) continue;
        m_costs->addObject(cost);
        cost->release();
    }
    return true;
}

// A warrior (1) gets effect 20 plus effect 21; a troop of unknown type gets effect 21 alone.
int32_t Troop::getAttackBonus(const PlayerLookup& player) const
{
    const TypeInfo* info = typeInfo(m_type);
    const int32_t own = info != nullptr ? player.getEffectValue(info->attackEffect) : 0;
    return WrappingMath::add32(own, player.getEffectValue(kTroopAttack));
}

// A mage (0) gets effect 39 plus effect 25; an unknown type gets effect 25 alone.
int32_t Troop::getDefenceBonus(const PlayerLookup& player) const
{
    const TypeInfo* info = typeInfo(m_type);
    const int32_t own = info != nullptr ? player.getEffectValue(info->defenceEffect) : 0;
    return WrappingMath::add32(own, player.getEffectValue(kTroopDefence));
}

int32_t Troop::getHealthBonus(const PlayerLookup& player) const
{
    return player.getEffectValue(kTroopHealth);
}

int32_t Troop::getSpeedBonus(const PlayerLookup& player) const
{
    return player.getEffectValue(kTroopSpeed);
}

int32_t Troop::getLoadBonus(const PlayerLookup& player) const
{
    return player.getEffectValue(kTroopLoad);
}

bool Troop::isUnlocked(const PlayerLookup& player) const
{
    // Research is looked up only when initial_unlock is not 1, and must carry the unlock effect
    // for this very troop id.
    return m_initialUnlock == 1 || player.hasResearchEffect(kTroopUnlock, m_id);
}

int32_t Troop::getPlayerTroopCount(const PlayerLookup& player) const
{
    return player.getTroopCount(m_id);
}

int32_t Troop::typeFromName(const char* name)
{
    for (int32_t type = 0; type < kTypeCount; ++type) {
        // The match is exact, including case, and the name must not be null; initWithXml checks
        // that before calling.
        if (std::strcmp(name, kTypes[type].name) == 0) return type;
    }
    CCLog("wrong troop type : %s", name);
    return -1;
}

const char* Troop::getTypeName(int32_t type)
{
    const TypeInfo* info = typeInfo(type);
    return info != nullptr ? getString(info->textKey) : "";
}

std::string Troop::getTypeListText(CCArray* types)
{
    if (types->count() == 0) return getString("none");
    std::string text;
    for (unsigned int i = 0; i < types->count(); ++i) {
        // The comma depends on the position, not on the name, so an unknown type adds empty text
        // but keeps its comma.
        if (i > 0) text += ",";
        text += getTypeName(static_cast<CCInteger*>(types->objectAtIndex(i))->getValue());
    }
    return text;
}
