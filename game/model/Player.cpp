#include "model/Player.h"

#include <cstring>

#include "framework/Profile.h"

namespace {

struct Property
{
    const char* name;
    int32_t id;
};

// Names in the order they are compared.
constexpr Property kNamedProperties[] = {
    {"gold", 800000},         {"food", 800001},         {"silver", 800002},
    {"ore", 800003},          {"militia", 800004},      {"energy", 800006},
    {"troop_size", 800011},   {"gear_essence", 800012}, {"rune_essence", 800020},
    {"prestige", 800021},     {"lair_attack_times", 800022}, {"honor", 800023},
    {"exp", 800101},          {"alliance_loyalty", 800100}, {"real_money", 800500},
    {"alliance_level", 800503}, {"player_level", 800504},
};

// The derived panel values; the silver and ore groups have no title bonus, and 801206 is "ore".
constexpr Property kDerivedKeys[] = {
    {"total_income", 801001},    {"worker_production", 801002}, {"food_capacity", 801003},
    {"food_upkeep", 801004},     {"vip_bonus", 801005},         {"hero_bonus", 801006},
    {"own", 801007},             {"item_bonus", 801008},        {"research_bonus", 801009},
    {"nickname_bonus", 801010},  {"title_bonus", 801011},
    {"total_income", 801101},    {"worker_production", 801102}, {"silver_capacity", 801103},
    {"vip_bonus", 801104},       {"hero_bonus", 801105},        {"own", 801106},
    {"item_bonus", 801107},      {"research_bonus", 801108},    {"nickname_bonus", 801109},
    {"total_income", 801201},    {"worker_production", 801202}, {"ore_capacity", 801203},
    {"vip_bonus", 801204},       {"hero_bonus", 801205},        {"ore", 801206},
    {"item_bonus", 801207},      {"research_bonus", 801208},    {"nickname_bonus", 801209},
    {"total_income", 801301},    {"worker_production", 801302}, {"militia_capacity", 801303},
    {"vip_bonus", 801304},       {"hero_bonus", 801305},        {"own", 801306},
    {"item_bonus", 801307},      {"research_bonus", 801308},    {"nickname_bonus", 801309},
    {"title_bonus", 801310},
    {"total_troop", 801401},     {"troop_size", 801402},        {"troop_load", 801403},
    {"trap", 801404},            {"trap_capacity", 801405},     {"stationed_troop", 801406},
    {"wounded", 801407},         {"total_troop_dispatch", 801408}, {"troop_march_count", 801409},
    {"mage_attack", 801501},     {"ranged_attack", 801502},     {"warrior_attack", 801503},
    {"troop_attack", 801504},    {"siege_attack", 801505},      {"trap_attack", 801506},
    {"mage_defence", 801507},    {"ranged_defence", 801508},    {"warrior_defence", 801509},
    {"siege_defence", 801510},   {"trap_defence", 801511},      {"troop_health", 801512},
    {"troop_defence", 801513},   {"troop_speed", 801514},
};

}  // namespace

int32_t Player::getPropertyIdByName(const char* name)
{
    if (name == nullptr) return -1;
    for (const Property& property : kNamedProperties) {
        if (std::strcmp(property.name, name) == 0) return property.id;
    }
    return -1;
}

const char* Player::getPropertyKey(int32_t id)
{
    if (id == 800500) return Profile::sharedProfile()->getLanguage() == 0 ? "rmb_currency" : "";
    // Every named id but the real money and the alliance level keys by its name.
    if (id != 800503) {
        for (const Property& property : kNamedProperties) {
            if (property.id == id) return property.name;
        }
    }
    for (const Property& property : kDerivedKeys) {
        if (property.id == id) return property.name;
    }
    return "";
}
