/*
 * Reads the shop, game data, buildings and items files into one set of rules and answers lookups
 * on it. parse takes the files one after another, and one that yields no root element leaves its
 * rules at their defaults without stopping the rest. Shop groups are read in two passes, first
 * their own offers and then those of attached groups, with ownCount marking where the own ones
 * end. The lookups change nothing and answer unknown ids with null, zero or a default value, so
 * callers have to check for these.
 */
#include "items/ShopRules.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "service/BundleXml.h"

namespace {

// Shop group types by their names in the shop file.
const std::map<std::string, int32_t>& groupTypes()
{
    // Built on the first call and shared from then on, so the find and end() calls in groupType
    // work on the same map. The numbers are the types that group() is asked for.
    static const std::map<std::string, int32_t> kTypes = {
        {"real_money_2_gold", 0},
        {"gold_2_casino_chip", 4},
        {"gold_2_cheating_poker", 5},
        {"gold_2_gold_hammer", 6},
        {"gold_2_book_of_war", 7},
        {"gold_2_dagger", 8},
        {"gold_2_shackle", 9},
        {"gold_2_time", 10},
        {"gold_2_random_teleport", 11},
        {"gold_2_specified_teleport", 12},
        {"gold_2_effect_peace", 13},
        {"gold_2_exp", 14},
        {"gold_2_effect_upkeep", 15},
        {"gold_2_effect_resource_gather", 16},
        {"gold_2_effect_production_ore", 17},
        {"gold_2_effect_production_food", 18},
        {"gold_2_effect_production_silver", 19},
        {"gold_2_effect_troop_attack", 20},
        {"gold_2_effect_troop_defence", 21},
        {"gold_2_troop_move_time", 22},
        {"gold_2_troop_return", 23},
        {"gold_2_militia", 24},
        {"gold_2_war_of_horn", 25},
        {"gold_2_effect_troop_size", 26},
        {"gold_2_effect_anti_scout", 27},
        {"gold_2_food", 28},
        {"gold_2_ore", 29},
        {"gold_2_silver", 30},
        {"gold_2_energy", 31},
        {"gold_2_auto_run_ticket", 32},
        {"gold_2_troop_size", 33},
        {"gold_2_campaign_level_reset", 34},
        {"gold_2_chest", 35},
        {"gold_2_gear_essence", 36},
        {"alliance", 100},
        {"build", 101},
        {"chest", 102},
        {"resource", 103},
        {"war", 104},
        {"special", 105},
        {"time", 106},
        {"gem", 107},
    };
    return kTypes;
}

// Gives -1 for a missing or unknown name, which parse takes as the sign to skip it.
int32_t groupType(const char* name)
{
    const auto found = name != nullptr ? groupTypes().find(name) : groupTypes().end();
    return found != groupTypes().end() ? found->second : -1;
}

// A comma list of non-negative numbers; empty when one piece is not a number.
std::vector<int64_t> numberList(const char* text)
{
    std::vector<int64_t> values;
    if (text == nullptr) return values;
    std::stringstream pieces(text);
    std::string piece;
    // "5,10,20" gives 5, 10 and 20, while "5,x" and "5,,7" give an empty list: one bad piece drops
    // the whole list, so that later entries never move into the wrong place.
    while (std::getline(pieces, piece, ',')) {
        char* end = nullptr;
        const long long value = std::strtoll(piece.c_str(), &end, 10);
        // An empty piece needs its own test, because strtoll leaves end on the terminator there
        // and it would pass for 0.
        if (piece.empty() || *end != '\0' || value < 0) return {};
        values.push_back(value);
    }
    return values;
}

// Reads a non-negative attribute and cuts off its fraction, so 2.9 becomes 2. Missing, malformed,
// negative and too large values all become 0, which callers cannot tell from a written 0.
int64_t number(const TiXmlElement* e, const char* name)
{
    double value = 0;
    // !(value >= 0) also turns away NaN, which a test for value < 0 would let through. The upper
    // bound keeps the cast within 64 bits.
    if (e == nullptr || e->QueryDoubleAttribute(name, &value) != TIXML_SUCCESS || !(value >= 0) || value > 1e15) return 0;
    return static_cast<int64_t>(value);
}

// False when a required attribute is missing or out of range; offer may then be partly filled and
// is not to be used.
bool readOffer(const TiXmlElement* e, ShopRules::Offer& offer)
{
    double price = 0;
    // The chain stops at the first failure. Its last part assigns the price and the requirement
    // through comma operators and yields true, so the price is converted only after its range has
    // been checked. A missing requirement_factor counts as 0 and does not reject the offer.
    return e->QueryIntAttribute("id", &offer.id) == TIXML_SUCCESS &&
           e->QueryDoubleAttribute("price", &price) == TIXML_SUCCESS && price >= 0 && price <= 1e12 &&
           e->QueryIntAttribute("item_id", &offer.item) == TIXML_SUCCESS &&
           e->QueryIntAttribute("purchase_limit_per_day", &offer.limitPerDay) == TIXML_SUCCESS &&
           e->QueryIntAttribute("amount", &offer.amount) == TIXML_SUCCESS && offer.amount > 0 &&
           (offer.price = static_cast<int64_t>(price), offer.requirement = number(e, "requirement_factor"), true);
}

}  // namespace

ShopRules ShopRules::parse(const WireBytes& shopFile, const WireBytes& gameDataFile, const WireBytes& buildingsFile,
                           const WireBytes& itemsFile)
{
    ShopRules rules;
    // Owns the elements that root leads to, so it has to outlive the walk over them.
    TiXmlDocument shop;
    if (const TiXmlElement* root = parseBundleXml(shopFile, shop)) {
        // Attached types wait here until every group has been read, since a group may name one
        // that stands later in the file.
        std::map<int32_t, std::vector<int32_t>> attached;
        for (const TiXmlElement* g = root->FirstChildElement("shop_group"); g != nullptr;
             g = g->NextSiblingElement("shop_group")) {
            const int32_t type = groupType(g->Attribute("type"));
            const char* currency = g->Attribute("currency");
            if (type < 0 || currency == nullptr) continue;
            Group& group = rules.m_groups[type];
            group.currency = currency;
            for (const TiXmlElement* e = g->FirstChildElement("shop_item"); e != nullptr;
                 e = e->NextSiblingElement("shop_item")) {
                Offer offer;
                // A bad offer is dropped alone; the rest of its group stays.
                if (readOffer(e, offer)) group.offers.push_back(offer);
            }
            // Taken before anything is attached. A group with three offers of its own and two
            // attached ends with ownCount 3 and five offers, and offer() looks at the first three.
            group.ownCount = group.offers.size();
            std::stringstream names(g->Attribute("attached_type") != nullptr ? g->Attribute("attached_type") : "");
            std::string name;
            while (std::getline(names, name, ',')) {
                if (groupType(name.c_str()) >= 0) attached[type].push_back(groupType(name.c_str()));
            }
        }
        // Attached groups' offers follow the group's own; they stay their groups' for buying.
        for (const auto& [type, others] : attached) {
            for (int32_t other : others) {
                const auto found = rules.m_groups.find(other);
                // Names of groups absent from the file are passed over, and a group that names
                // itself is not listed twice.
                if (found == rules.m_groups.end() || other == type) continue;
                const std::vector<Offer> extra = found->second.offers;
                std::vector<Offer>& offers = rules.m_groups[type].offers;
                offers.insert(offers.end(), extra.begin(), extra.end());
            }
        }
    }
    TiXmlDocument gameData;
    if (const TiXmlElement* root = parseBundleXml(gameDataFile, gameData)) {
        rules.m_multipliers = numberList(root->Attribute("blackjack_multipliers"));
        rules.m_cheatCosts = numberList(root->Attribute("blackjack_cheating_poker_cost"));
        // Left empty when missing or malformed, in which case lairAttackTimes refuses to sell.
        rules.m_lairTimesCosts = numberList(root->Attribute("lair_attack_times_costs"));
        // Capped while still 64 bits wide, so the narrowing cannot change the value.
        rules.m_gemRelationMax = static_cast<int32_t>(std::min<int64_t>(number(root, "gem_merchant_relation_max"), 1000));
        // A stake of nothing would make chips from nothing.
        for (const int64_t multiplier : rules.m_multipliers) {
            if (multiplier == 0) rules.m_multipliers.clear();
        }
    }
    TiXmlDocument buildings;
    if (const TiXmlElement* root = parseBundleXml(buildingsFile, buildings)) {
        rules.m_chipsPerHour = number(root, "casino_chip_production_per_hour");
        rules.m_chipCapacity = number(root, "casino_chip_capacity");
        rules.m_workerResetCost = number(root, "worker_reset_cost");
        rules.m_workerResetFactor = number(root, "worker_reset_cost_factor");
        for (const TiXmlElement* b = root->FirstChildElement("building"); b != nullptr;
             b = b->NextSiblingElement("building")) {
            int id = 0;
            if (b->QueryIntAttribute("id", &id) != TIXML_SUCCESS) continue;
            for (const TiXmlElement* l = b->FirstChildElement("building_level"); l != nullptr;
                 l = l->NextSiblingElement("building_level")) {
                int level = 0;
                if (l->QueryIntAttribute("level", &level) != TIXML_SUCCESS) continue;
                for (const TiXmlElement* e = l->FirstChildElement("effect"); e != nullptr;
                     e = e->NextSiblingElement("effect")) {
                    const char* type = e->Attribute("type");
                    // Effects of the same type on one level add up: params of 5 and 10 are kept as
                    // 15.
                    if (type != nullptr) rules.m_effects[{id, level}][type] += number(e, "param");
                }
            }
        }
    }
    TiXmlDocument items;
    if (const TiXmlElement* root = parseBundleXml(itemsFile, items)) {
        for (const TiXmlElement* e = root->FirstChildElement("item"); e != nullptr; e = e->NextSiblingElement("item")) {
            int id = 0;
            const char* type = e->Attribute("type");
            if (e->QueryIntAttribute("id", &id) != TIXML_SUCCESS || type == nullptr) continue;
            const std::string kind = type;
            // An item without a readable duration is stored as 0, the same answer speedUp gives
            // for an unknown item.
            if (kind == "time") rules.m_speedUps[id] = number(e, "duration");
            // A march is sped up by a share of its pace: more than nothing, less than a
            // thousand times over.
            const int64_t param = number(e, "param");
            // A param outside the range leaves the item unrecorded, so marchItem answers for it as
            // for an item that is no march item.
            if (kind == "troop_move_time" && param > 0 && param <= 1000000)
                rules.m_marchItems[id] = {MarchItem::kFaster, static_cast<int32_t>(param)};
            if (kind == "troop_return") rules.m_marchItems[id] = {MarchItem::kRecall, 0};
        }
    }
    return rules;
}

// Finds an offer by its shop item id and, when asked, the group that owns it. group is written
// only on a match, so callers start it at null. Both pointers lead into these rules and last no
// longer than they do.
const ShopRules::Offer* ShopRules::offer(int32_t shopItem, const Group** group) const
{
    // Attached copies are sold in their own group's currency: only own offers are looked at.
    for (const auto& [type, candidate] : m_groups) {
        for (size_t i = 0; i < candidate.ownCount; ++i) {
            if (candidate.offers[i].id != shopItem) continue;
            if (group != nullptr) *group = &candidate;
            return &candidate.offers[i];
        }
    }
    return nullptr;
}

// The offers of the returned group include attached ones, so a listing shows them although buying
// goes through their own group.
const ShopRules::Group* ShopRules::group(int32_t type) const
{
    const auto found = m_groups.find(type);
    return found != m_groups.end() ? &found->second : nullptr;
}

// Adds up one effect over the given buildings, each at exactly the level named; lower levels are
// not added in. Buildings giving 5 and 7 make 12, and one without the effect adds nothing.
int64_t ShopRules::effect(const std::vector<std::pair<int32_t, int32_t>>& buildings, const std::string& type) const
{
    int64_t total = 0;
    for (const auto& [id, level] : buildings) {
        const auto effects = m_effects.find({id, level});
        if (effects == m_effects.end()) continue;
        const auto value = effects->second.find(type);
        if (value != effects->second.end()) total += value->second;
    }
    return total;
}

int64_t ShopRules::speedUp(int32_t item) const
{
    const auto found = m_speedUps.find(item);
    return found != m_speedUps.end() ? found->second : 0;
}

// An unknown item gets a default MarchItem, so callers tell by its kind whether the item acts on
// marches.
ShopRules::MarchItem ShopRules::marchItem(int32_t item) const
{
    const auto found = m_marchItems.find(item);
    return found != m_marchItems.end() ? found->second : MarchItem{};
}
