/*
 * Reads one quest and turns its type, param and sub_param into a target amount and a description.
 * The type is an index into kTypes, whose row tells which parameter holds the target, which string
 * key gives the text and what fills it. Where a name is needed, subjectName looks param up in the
 * cache that fits the type, so those caches must be loaded before descriptions are asked for. An
 * unknown type gives 0 and an empty text.
 */
#include "data/quests/Quest.h"

#include <climits>
#include <cstring>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/StringResCache.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "data/gear/Gear.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/MISafeFormat.h"

namespace {

// What fills a quest type's text.
enum class Filling
{
    Nothing,
    Param,
    Name,
    // This and the next differ only in argument order, which has to agree with the placeholders of
    // the format: name then number here, number then name below.
    NameAndSubParam,
    SubParamAndName
};

struct QuestType
{
    const char* name;
    // True where param names a subject, such as a building, and sub_param holds the amount; false
    // where param itself is the target.
    bool targetIsSubParam;
    const char* key;
    Filling filling;
};

// A row's position is its quest type, so moving or inserting rows means changing the constants
// below too: train_troop is row 8, counted from 0, and kTrainTroop is 8.
constexpr QuestType kTypes[Quest::kTypeCount] = {
    {"building_level_up", true, "quest_build_level", Filling::NameAndSubParam},
    {"research_level_up", true, "quest_research", Filling::NameAndSubParam},
    {"attack_campaign_level", true, "quest_campaign_level", Filling::Name},
    {"attack_lair_level", false, "quest_atack_lair", Filling::Param},
    {"play_blackjack", false, "quest_play_blackjack", Filling::Param},
    {"forge_gear", false, "quest_forge", Filling::Nothing},
    {"use_book_of_leadership", false, "quest_use_book_of_leadership", Filling::Param},
    {"harvest", false, "quest_harvest", Filling::Param},
    {"train_troop", true, "quest_train_troop", Filling::SubParamAndName},
    {"build_trap", true, "quest_build_trap", Filling::SubParamAndName},
    {"alliance", false, "quest_alliance", Filling::Nothing},
    {"attack_player", false, "quest_attack_player", Filling::Param},
    {"use_gear", true, "quest_use_gear", Filling::Name},
    {"break_gear", false, "quest_break_gear", Filling::Param},
    {"assign_worker", true, "quest_assign_worker", Filling::SubParamAndName},
    {"use_hero_skill_point", false, "quest_use_hero_skill_point", Filling::Param},
    {"buy_gem", false, "quest_buy_gem", Filling::Param},
    {"embed_gem", false, "quest_embed_gem", Filling::Param},
    {"use_item", false, "quest_use_item", Filling::Param},
    {"merge_item", false, "quest_merge_gem", Filling::Param},
    {"embed_rune", false, "quest_embed_rune", Filling::Param},
    {"change_nickname", false, "quest_change_nickname", Filling::Nothing},
};

// Rows of kTypes that subjectName or getDescription treat apart.
constexpr int32_t kBuildingLevelUp = 0;
constexpr int32_t kResearchLevelUp = 1;
constexpr int32_t kAttackCampaignLevel = 2;
constexpr int32_t kTrainTroop = 8;
constexpr int32_t kBuildTrap = 9;
constexpr int32_t kUseGear = 12;
constexpr int32_t kAssignWorker = 14;

// An id from the file as the caches take it; ids outside int32 name nothing.
bool toId(int64_t param, int32_t* id)
{
    // Tested before the cast, which would otherwise turn 4294967297 into 1 and find an unrelated
    // record.
    if (param < INT_MIN || param > INT_MAX) return false;
    *id = static_cast<int32_t>(param);
    return true;
}

const char* nameOf(const CCString* name)
{
    return name != nullptr ? name->getCString() : "";
}

// The research of a research quest, or null.
Research* researchOf(int64_t param)
{
    int32_t id = 0;
    return toId(param, &id) ? ResearchCache::sharedResearchCache()->getResearch(id) : nullptr;
}

// The name of what the quest is about, looked up by its param; "" when it is not found.
const char* subjectName(int32_t type, int64_t param)
{
    int32_t id = 0;
    if (!toId(param, &id)) return "";
    switch (type) {
        case kBuildingLevelUp: {
            Building* building = BuildingCache::sharedBuildingCache()->getBuilding(id);
            return building != nullptr ? nameOf(building->getName()) : "";
        }
        case kResearchLevelUp: {
            Research* research = researchOf(param);
            return research != nullptr ? nameOf(research->getName()) : "";
        }
        case kAttackCampaignLevel: {
            Level* level = CampaignCache::sharedCampaignCache()->findLevel(id);
            return level != nullptr ? nameOf(level->getName()) : "";
        }
        // Both use TroopCache, so the param of a trap quest is a troop id.
        case kTrainTroop:
        case kBuildTrap: {
            Troop* troop = TroopCache::sharedTroopCache()->getTroop(id);
            return troop != nullptr ? nameOf(troop->getName()) : "";
        }
        case kUseGear:
            // An id without a gear type name is answered here, so no empty key goes to getString.
            return *Gear::typeToName(id) != '\0' ? getString(Gear::typeToName(id)) : "";
        case kAssignWorker:
            return getWorkerKindName(id);
        default:
            return "";
    }
}

}  // namespace

Quest::Quest() : m_rewards(RecordReader::newArray()) {}

Quest::~Quest()
{
    m_rewards->release();
}

bool Quest::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "Quest");
    r.integer("id", &m_id);
    const char* type = r.text("type");
    // An unknown type name is no failure: the quest is kept with type -1.
    if (type != nullptr) m_type = typeFromName(type);
    r.integer64("param", &m_param);
    r.integer64("sub_param", &m_subParam);
    r.integer64("duration", &m_duration);
    if (!r.ok()) return false;
    // Reached only by a complete record; a failed one keeps the fields read so far, without
    // rewards.
    RecordReader::readRewards(element, "reward", m_rewards);
    return true;
}

int64_t Quest::getTargetAmount() const
{
    if (m_type < 0 || m_type >= kTypeCount) return 0;
    // For train_troop with param 5 and sub_param 100 the target is 100; for harvest with param 3
    // it is 3.
    return kTypes[m_type].targetIsSubParam ? m_subParam : m_param;
}

const char* Quest::getDescription() const
{
    if (m_type < 0 || m_type >= kTypeCount) return "";
    const char* key = kTypes[m_type].key;
    Filling filling = kTypes[m_type].filling;
    // Building to level 1 has a text of its own that takes no level, so the filling changes along
    // with the key.
    if (m_type == kBuildingLevelUp && m_subParam == 1) {
        key = "quest_build_first_level";
        filling = Filling::Name;
    } else if (m_type == kResearchLevelUp) {
        Research* research = researchOf(m_param);
        // A research with one level needs no level number; one that is not found keeps the text of
        // the table.
        if (research != nullptr && research->getLevels()->count() == 1) {
            key = "quest_research_single_level";
            filling = Filling::Name;
        }
    }
    const char* format = getString(key);
    // This is "" for the types whose text takes no name, and their fillings do not pass it on.
    const char* name = subjectName(m_type, m_param);
    // The texts count in 64 bits.
    const long long param = m_param;
    const long long subParam = m_subParam;
    CCString* text = nullptr;
    switch (filling) {
        case Filling::Nothing:
            text = safeFormatString(format);
            break;
        case Filling::Param:
            text = safeFormatString(format, param);
            break;
        case Filling::Name:
            text = safeFormatString(format, name);
            break;
        case Filling::NameAndSubParam:
            text = safeFormatString(format, name, subParam);
            break;
        case Filling::SubParamAndName:
            text = safeFormatString(format, subParam, name);
            break;
    }
    // Each Filling has a case above that sets text; a new one without a case would leave it null
    // here.
    return text->getCString();
}

int32_t Quest::typeFromName(const char* name)
{
    // The index of the matching row is the type: "harvest" gives 7.
    for (int32_t type = 0; type < kTypeCount; ++type)
        if (std::strcmp(name, kTypes[type].name) == 0) return type;
    CCLog("[Quest] Wrong quest type:%s", name);
    return -1;
}
