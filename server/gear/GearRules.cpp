/*
 * Turns the bundle's gear data into lookup lists and answers forging, gem and rune questions from
 * them. parse() fills the lists in file order, and the lookups walk them from the front, so the
 * earlier of two matching entries wins. Forging goes from a craft through qualityMasses() to
 * pickQuality(), which maps a caller's draw to a quality without keeping random state. The two
 * write methods append gear records to a wire message, field by field in a fixed order.
 */
#include "gear/GearRules.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "service/BundleXml.h"

namespace {

// A name's position is its type number, so reordering changes the meaning of every type; typeOf()
// also repeats the length as its bound of 6.
constexpr const char* kTypeNames[] = {"weapon", "armor", "helmet", "boot", "necklace", "ring"};

int32_t typeOf(const char* name)
{
    for (int32_t i = 0; name != nullptr && i < 6; ++i) {
        if (std::string(name) == kTypeNames[i]) return i;
    }
    return -1;
}

// Null gives an empty list. An item that is no number becomes 0 and keeps its place, so "10,,30"
// reads as 10, 0, 30 and later positions do not shift.
std::vector<int32_t> numbersOf(const char* text)
{
    std::vector<int32_t> numbers;
    if (text == nullptr) return numbers;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) numbers.push_back(static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 10)));
    return numbers;
}

// The first entry of the id; null for none.
template <typename Entry>
const Entry* withId(const std::vector<Entry>& entries, int32_t id)
{
    for (const Entry& entry : entries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

// The first entry of the type and tier, else the first of the type; null for none.
template <typename Entry>
const Entry* matching(const std::vector<Entry>& entries, int32_t type, int32_t tier)
{
    const Entry* sameType = nullptr;
    for (const Entry& entry : entries) {
        if (entry.type != type) continue;
        if (entry.tier == tier) return &entry;
        if (sameType == nullptr) sameType = &entry;
    }
    return sameType;
}

// The query leaves the value untouched when the attribute is missing or no number, so both read as
// 0.
int intOf(const TiXmlElement* e, const char* name)
{
    int value = 0;
    e->QueryIntAttribute(name, &value);
    return value;
}

}  // namespace

GearRules GearRules::parse(const WireBytes& gearsFile, const WireBytes& craftsFile, const WireBytes& itemsFile,
                           const WireBytes& skillsFile, const WireBytes& gameDataFile)
{
    GearRules rules;
    TiXmlDocument gears;
    if (const TiXmlElement* root = parseBundleXml(gearsFile, gears)) {
        // Bounds the number of socket fields writePiece() puts out for a piece, whatever the
        // bundle says.
        rules.m_gemMax = std::clamp(intOf(root, "gem_max"), 0, 64);
        rules.m_unlockLevels = numbersOf(root->Attribute("unlock_level"));
        rules.m_runeCosts = numbersOf(root->Attribute("change_rune_costs"));
        rules.m_useHeroLevelAlias = intOf(root, "use_hero_level_alias");
        for (const TiXmlElement* e = root->FirstChildElement("gear"); e != nullptr; e = e->NextSiblingElement("gear"))
            rules.m_kinds.push_back(Kind{intOf(e, "id"), typeOf(e->Attribute("type")), intOf(e, "tier"), intOf(e, "level")});
    }
    TiXmlDocument crafts;
    if (const TiXmlElement* root = parseBundleXml(craftsFile, crafts)) {
        for (const TiXmlElement* e = root->FirstChildElement("gear_craft"); e != nullptr;
             e = e->NextSiblingElement("gear_craft")) {
            Craft craft;
            craft.id = intOf(e, "id");
            craft.type = typeOf(e->Attribute("type"));
            craft.tier = intOf(e, "tier");
            craft.craftCost = intOf(e, "forge_gear_craft_cost");
            // Read as a double, then cut toward zero: 1500.9 costs 1500.
            double silver = 0;
            e->QueryDoubleAttribute("forge_silver_cost", &silver);
            craft.silverCost = static_cast<int64_t>(silver);
            craft.essenceCosts = numbersOf(e->Attribute("quality_level_up_gear_essence_costs"));
            craft.weights = numbersOf(e->Attribute("quality_weights"));
            craft.essenceMax = intOf(e, "gear_essence_max");
            rules.m_crafts.push_back(craft);
        }
    }
    TiXmlDocument items;
    if (const TiXmlElement* root = parseBundleXml(itemsFile, items)) {
        rules.m_gemMergeCost = intOf(root, "gem_merge_cost");
        // Numbers each distinct param by first appearance: params a, b, a give effects 0, 1, 0.
        // The numbers hold only within one parse.
        std::vector<std::string> effects;
        for (const TiXmlElement* e = root->FirstChildElement("item"); e != nullptr; e = e->NextSiblingElement("item")) {
            const char* type = e->Attribute("type");
            const char* param = e->Attribute("param");
            if (type == nullptr || std::string(type) != "gem" || param == nullptr) continue;
            auto known = std::find(effects.begin(), effects.end(), param);
            // The insert can move the vector's storage, so the iterator is taken anew from its
            // result before the position is worked out.
            if (known == effects.end()) known = effects.insert(effects.end(), param);
            // The "duration" attribute serves as the gem's level, which nextGem() counts up by
            // one.
            rules.m_gems.push_back(Gem{intOf(e, "id"), static_cast<int32_t>(known - effects.begin()), intOf(e, "duration")});
        }
    }
    TiXmlDocument skills;
    if (const TiXmlElement* root = parseBundleXml(skillsFile, skills)) {
        for (const TiXmlElement* e = root->FirstChildElement("campaign_skill"); e != nullptr;
             e = e->NextSiblingElement("campaign_skill"))
            rules.m_runes.push_back(intOf(e, "id"));
    }
    TiXmlDocument gameData;
    if (const TiXmlElement* root = parseBundleXml(gameDataFile, gameData)) rules.m_gearMax = intOf(root, "gear_max");
    return rules;
}

// Costs add up from the lowest quality. With costs 10, 20, 30, weights 5, 3, 1 and essence 15, the
// first is passed and weighs 0, the second lacks 30 - 15 = 15 and weighs 3 * 15 = 45, and the
// third weighs 1 * 20 = 20, by the second's full cost.
std::vector<int64_t> GearRules::qualityMasses(const Craft& craft, int32_t essence)
{
    // Only qualities with both a cost and a weight count; the longer list's tail is ignored.
    const size_t n = std::min(craft.essenceCosts.size(), craft.weights.size());
    std::vector<int64_t> masses(n, 0);
    int64_t total = 0;
    int64_t firstCost = -1;
    for (size_t i = 0; i < n; ++i) {
        const int64_t cost = craft.essenceCosts[i];
        if (total + cost > essence) {
            if (firstCost < 0) {
                firstCost = cost;
                masses[i] = std::max<int64_t>(craft.weights[i], 0) * (total + cost - essence);
            } else {
                masses[i] = std::max<int64_t>(craft.weights[i], 0) * firstCost;
            }
        }
        total += cost;
    }
    return masses;
}

// The draw is reduced to a point below the sum, and each mass passed is taken off it. For masses
// 0, 45, 20 a draw of 50 passes the second with 5 left, which falls in the third: quality 3. A
// draw of 44 gives quality 2.
int32_t GearRules::pickQuality(const Craft& craft, int32_t essence, uint32_t draw)
{
    const std::vector<int64_t> masses = qualityMasses(craft, essence);
    int64_t sum = 0;
    for (int64_t mass : masses) sum += std::max<int64_t>(mass, 0);
    // Returning here also keeps the modulo below from dividing by zero, as with empty cost lists.
    if (sum <= 0) return 1;
    int64_t at = static_cast<int64_t>(draw % static_cast<uint64_t>(sum));
    for (size_t i = 0; i < masses.size(); ++i) {
        if (at < masses[i]) return static_cast<int32_t>(i + 1);
        at -= std::max<int64_t>(masses[i], 0);
    }
    return static_cast<int32_t>(masses.size());
}

const GearRules::Kind* GearRules::kind(int32_t id) const
{
    return withId(m_kinds, id);
}

const GearRules::Craft* GearRules::craft(int32_t id) const
{
    return withId(m_crafts, id);
}

const GearRules::Gem* GearRules::gem(int32_t itemId) const
{
    return withId(m_gems, itemId);
}

const GearRules::Kind* GearRules::forgedKind(const Craft& craft) const
{
    return matching(m_kinds, craft.type, craft.tier);
}

// A kind whose tier has no craft still gets the first craft of its type.
const GearRules::Craft* GearRules::craftOf(const Kind& kind) const
{
    return matching(m_crafts, kind.type, kind.tier);
}

// Goes by effect and level, not by item id or list order, so a gap in the levels ends the chain.
const GearRules::Gem* GearRules::nextGem(const Gem& gem) const
{
    for (const Gem& g : m_gems) {
        if (g.effect == gem.effect && g.level == gem.level + 1) return &g;
    }
    return nullptr;
}

// Tiers count from 1: with three costs, tiers 1 to 3 read entries 0 to 2, while 0 and 4 give -1.
int32_t GearRules::runeCost(int32_t tier) const
{
    if (tier < 1 || static_cast<size_t>(tier) > m_runeCosts.size()) return -1;
    return m_runeCosts[static_cast<size_t>(tier - 1)];
}

// Missing sockets are padded with 0 and surplus ones left out: with four sockets, a piece holding
// only gem 7 writes 7, 0, 0, 0.
void GearRules::writePiece(WireFields& out, const ServerGearPlayer::Piece& piece) const
{
    out.int32(piece.id);
    for (int32_t slot = 0; slot < m_gemMax; ++slot)
        out.int32(static_cast<size_t>(slot) < piece.gems.size() ? piece.gems[static_cast<size_t>(slot)] : 0);
    out.int32(piece.gear).int32(piece.quality).int32(piece.rune).int32(piece.equipped ? 1 : 0);
}

// Sockets go out exactly as stored, without the padding of writePiece(), since a static method has
// no socket count to go by.
void GearRules::writePlayerGear(WireFields& out, const ServerGearPlayer& gear)
{
    out.int32(gear.gearEssence).int32(gear.runeEssence);
    out.int32(static_cast<int32_t>(gear.pieces.size()));
    for (const ServerGearPlayer::Piece& piece : gear.pieces) {
        out.int32(piece.id);
        for (int32_t gem : piece.gems) out.int32(gem);
        out.int32(piece.gear).int32(piece.quality).int32(piece.rune).int32(piece.equipped ? 1 : 0);
    }
    out.int32(static_cast<int32_t>(gear.crafts.size()));
    for (const auto& [craft, count] : gear.crafts) out.int32(craft).int32(count);
}
