/*
 * Reads a bonus from a data record and turns its type and value into display text. The type number
 * is the index of its name in kTypeNames; displayOf maps it to a display kind, on which
 * formatValue and getNameAndValueText both branch. Some texts draw on the current player, the
 * troop table or the game constants when asked for, so they can change between calls. Returned
 * pointers can belong to autoreleased strings, so a caller that keeps a text must copy it.
 */
#include "data/Effect.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"
#include "model/Player.h"

namespace {

// The position is the type number that displayOf and the tests for 52 and 57 rely on, so entries
// must not be reordered. Add a name at the end and raise kTypeCount with it: a count above the
// number of names would leave null entries, which strcmp cannot take.
const char* const kTypeNames[Effect::kTypeCount] = {
    "troop_size", "worker_max", "barrack_worker_max", "militia_capacity", "miner_max", "ore_capacity",
    "farmer_max", "food_capacity", "merchant_max", "silver_capacity", "trap_capacity", "ore_protection",
    "food_protection", "offensive_rally_size", "defensive_rally_size", "wounded_max",
    "execution_duration_reduction", "research_duration_reduction", "mage_attack", "ranged_attack",
    "warrior_attack", "troop_attack", "siege_attack", "trap_attack", "troop_health", "troop_defence",
    "anti_scout", "troop_speed", "troop_size_ratio", "silver_production", "food_production",
    "ore_production", "gather_speed", "food_upkeep", "anti_attack", "militia_production", "troop_load",
    "build_time", "trap_build_time", "mage_defence", "ranged_defence", "warrior_defence", "siege_defence",
    "trap_defence", "scout_chance", "troop_size_upgrade_chance", "troop_unlock", "prisoner_count",
    "troop_march_count", "free_speed_up_time", "hero_exp_bonus", "casino_chip_production",
    "vip_casino_available", "item_duration_bonus", "gem_shop_relation_base", "gem_shop_price_bonus",
    "alliance_loyalty_capacity_bonus", "create_alliance_for_free",
};

enum class Display { TroopSize, Count, Reduction, Percent, Hidden, UpgradeChance, Troop, Minutes, Flag, Plain, NameOnly };

// The numbers are positions in kTypeNames: 16 is "execution_duration_reduction" and gives
// Reduction. Callers check the range first, because the default would take -1 for a Count and 58
// for a Percent.
Display displayOf(int type)
{
    switch (type) {
        case 0:
            return Display::TroopSize;
        case 16: case 17: case 33: case 37: case 38: case 55:
            return Display::Reduction;
        case 26: case 34: case 44:
            return Display::Hidden;
        case 45:
            return Display::UpgradeChance;
        case 46:
            return Display::Troop;
        case 49:
            return Display::Minutes;
        case 52:
            return Display::Flag;
        case 54:
            return Display::Plain;
        case 57:
            return Display::NameOnly;
        default:
            // Types 1 to 15, 47 and 48 are plain numbers, such as "worker_max" and
            // "prisoner_count". What is left, such as "mage_attack" (18), holds per-mille values.
            return (type <= 15 || type == 47 || type == 48) ? Display::Count : Display::Percent;
    }
}

// Keeps a null string from reaching a %s or the caller.
const char* text(CCString* string)
{
    return string != nullptr ? string->getCString() : "";
}

// The per-mille value as a percentage with one decimal, in single precision.
double tenth(int64_t value)
{
    // 125 gives 12.5. A float holds whole numbers exactly only up to 16777216, so larger values
    // may be rounded.
    return static_cast<double>(static_cast<float>(value) / 10.0f);
}

}  // namespace

bool Effect::initWithXml(const TiXmlElement* element)
{
    const char* type = element->Attribute("type");
    if (type == nullptr) {
        CCLog("%s failed to init", "Effect");
        return false;
    }
    m_type = typeFromName(type);
    // The test stops at the first attribute that fails, with m_type and perhaps m_param already
    // changed, so an effect that failed to init should be discarded.
    if (!MIXml::queryIntAttribute(element, "param", &m_param) ||
        !MIXml::queryIntAttribute(element, "sub_param", &m_subParam)) {
        CCLog("%s failed to init", "Effect");
        return false;
    }
    return true;
}

int32_t Effect::typeFromName(const char* name)
{
    if (name != nullptr) {
        for (int32_t type = 0; type < kTypeCount; ++type) {
            // The match is exact, including case.
            if (std::strcmp(name, kTypeNames[type]) == 0) return type;
        }
    }
    CCLog("wrong effect type: %s", name != nullptr ? name : "");
    return -1;
}

const char* Effect::typeName(int32_t type)
{
    // The lower bound matters because an effect with an unknown type name carries -1.
    return type >= 0 && type < kTypeCount ? kTypeNames[type] : nullptr;
}

const char* Effect::getTypeName(int32_t type)
{
    const char* name = typeName(type);
    return name != nullptr ? getString(name) : "";
}

const char* Effect::formatValue(int32_t type, int32_t value)
{
    // Stops one short of kTypeCount, since type 57 shows its name alone and has no value text. It
    // also keeps -1 away from displayOf.
    if (type < 0 || type > 56) return "";
    switch (displayOf(type)) {
        case Display::Count:
            return text(formatAmount(value));
        case Display::Reduction:
            // A positive value means less, so 100 shows as "-10.0%". A negative one is negated
            // first so that only the plus is printed: -50 shows as "+5.0%".
            return value >= 0 ? text(CCString::createWithFormat("-%.1f%%", tenth(value)))
                              : text(CCString::createWithFormat("+%.1f%%", -tenth(value)));
        case Display::Percent:
            // A negative number brings its own minus, so a sign is added only above 0: 125 gives
            // "+12.5%", -30 gives "-3.0%" and 0 gives "0.0%".
            return text(CCString::createWithFormat(value > 0 ? "+%.1f%%" : "%.1f%%", tenth(value)));
        case Display::Minutes:
            // The value is in milliseconds and the division drops the remainder: 150000 gives 2.
            return text(CCString::createWithFormat("%d %s", value / 60000, getString("minute")));
        case Display::Flag:
            return getString("vip_casino_unlock");
        case Display::Plain:
            return text(CCString::createWithFormat("%d", value));
        case Display::TroopSize: {
            // The player's own troop size comes on top.
            const int64_t total = int64_t{value} + Player::sharedPlayer()->getBaseTroopSize();
            // The sign follows the total, not the value: -200 on a base of 1000 makes 800 and
            // still gets a plus.
            return text(CCString::createWithFormat(total > 0 ? "+%s" : "%s", text(formatAmount(total))));
        }
        case Display::UpgradeChance: {
            // Each upgrade already used takes off one per mille: a value of 300 after 20 upgrades
            // leaves 280, shown as "28.0%".
            const int64_t chance = int64_t{value} - Player::sharedPlayer()->getTroopSizeUpgrades();
            return text(CCString::createWithFormat("%.1f%%", tenth(chance)));
        }
        case Display::Troop: {
            // For this type the value is a troop's key in the table, not an amount.
            const Troop* troop = TroopCache::sharedTroopCache()->getTroop(value);
            return troop != nullptr ? text(troop->getName()) : "";
        }
        case Display::Hidden:
        case Display::NameOnly:
            return "";
    }
    // Every kind returns above. A new Display kind needs a case here and in getNameAndValueText.
    return "";
}

const char* Effect::getNameAndValueText(const Effect* valueSource) const
{
    const int32_t type = m_type;
    if (type < 0 || type >= kTypeCount) return "";
    const char* value = "";
    if (valueSource != nullptr) {
        // Formatted by the source's own type, while the name below comes from this effect, so the
        // two should be of the same type for the label to fit the value.
        value = formatValue(valueSource->getType(), valueSource->getParam());
    } else {
        // These texts stand for no bonus. They are written out because formatValue with 0 would
        // still bring in the player's base troop size or used upgrades.
        switch (displayOf(type)) {
            case Display::TroopSize:
                value = "+0";
                break;
            case Display::Count:
            case Display::Plain:
                value = "0";
                break;
            case Display::Reduction:
                value = "0%";
                break;
            case Display::Percent:
                value = "+0%";
                break;
            case Display::UpgradeChance:
                value = "0.0%";
                break;
            case Display::Minutes:
                // The free speed-up of the constants, without the type's name.
                return text(CCString::createWithFormat(
                    "%lld %s",
                    static_cast<long long>(GameData::sharedGameData()->getPendingOrderFreeSpeedUpDuration() / 60000),
                    getString("minute")));
            case Display::Hidden:
            case Display::Troop:
            case Display::Flag:
            case Display::NameOnly:
                break;
        }
    }
    // These two show the name alone, so a value found above is dropped, including the unlock text
    // formatValue gives for 52.
    if (type == 52 || type == 57) return getTypeName(type);
    return text(CCString::createWithFormat("%s:%s", getTypeName(type), value));
}
