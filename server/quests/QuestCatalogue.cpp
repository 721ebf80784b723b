/*
 * Reads the quests, events, daily rewards, mail-binding rewards and gears from the bundle's XML
 * into one catalogue, which the lookups then search. Each document is read on its own, so one
 * without a root leaves only its own part empty. The reward elements all pass through one parser
 * that turns kind names into numbers and gives nothing for what cannot be paid; each list decides
 * what to do with such a gap.
 */
#include "quests/QuestCatalogue.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "service/BundleXml.h"

namespace {

// A quest type's number is its place in this list: "building_level_up" is 0 and "train_troop" is
// 8. targetIsSubParam switches on these numbers, so a name put in the middle would shift its
// cases.
constexpr const char* kQuestTypeNames[] = {
    "building_level_up", "research_level_up", "attack_campaign_level", "attack_lair_level", "play_blackjack",
    "forge_gear", "use_book_of_leadership", "harvest", "train_troop", "build_trap", "alliance", "attack_player",
    "use_gear", "break_gear", "assign_worker", "use_hero_skill_point", "buy_gem", "embed_gem", "use_item",
    "merge_item", "embed_rune", "change_nickname"};
// Numbered by place in the same way; a group whose name is not here is left out with all its
// quests.
constexpr const char* kGroupTypeNames[] = {"campaign", "building", "research", "lair",
                                           "blackjack", "gear", "book_of_leadership", "misc"};

// The array's length is deduced from the argument, so a list can grow without a count to keep in
// step. A null name, as from a missing attribute, gives -1 like an unknown one.
template <size_t N>
int32_t nameIndex(const char* const (&names)[N], const char* name)
{
    for (size_t i = 0; name != nullptr && i < N; ++i) {
        if (std::strcmp(names[i], name) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

// A missing attribute and text that does not start with a number both read as 0, so callers cannot
// tell them from a written 0.
int64_t int64Attribute(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text != nullptr ? std::strtoll(text, nullptr, 10) : 0;
}

// The resource's id is 800000 plus its place in the list, so "silver" is 800002. An unknown name
// gives 0, which bundleReward rejects.
int32_t resourceOf(const char* status)
{
    static constexpr const char* kNames[] = {"gold", "food", "silver", "ore", "militia"};
    const int32_t index = nameIndex(kNames, status);
    return index < 0 ? 0 : 800000 + index;
}

// One "reward" element; nothing for a kind this server cannot pay or an amount of none.
std::optional<QuestCatalogue::Reward> bundleReward(const TiXmlElement* element)
{
    const char* text = element->Attribute("type");
    const std::string type = text != nullptr ? text : "";
    QuestCatalogue::Reward reward;
    reward.amount = int64Attribute(element, "amount");
    if (type == "resource") {
        reward.type = 1;
        reward.id = resourceOf(element->Attribute("status"));
    } else if (type == "item") {
        reward.type = 2;
        reward.id = static_cast<int32_t>(int64Attribute(element, "item_id"));
    } else if (type == "gear_craft") {
        reward.type = 3;
        reward.id = static_cast<int32_t>(int64Attribute(element, "gear_craft_id"));
    } else if (type == "gear") {
        reward.type = 4;
        reward.id = static_cast<int32_t>(int64Attribute(element, "gear_id"));
        // A gear reward is one piece whatever its "amount" says; without this, an element lacking
        // that attribute would be dropped below as an amount of none.
        reward.amount = 1;
        // A missing quality reads as 0 and is raised to 1. The clamp works in 64 bits, so a huge
        // value is capped before it is narrowed.
        reward.quality =
            static_cast<int32_t>(std::clamp<int64_t>(int64Attribute(element, "quality"), 1, INT32_MAX));
        // The attribute's presence is tested first because a missing one would read as 0, while -1
        // is what marks no rune here.
        reward.rune =
            element->Attribute("rune_id") != nullptr
                ? static_cast<int32_t>(std::clamp<int64_t>(int64Attribute(element, "rune_id"), -1, INT32_MAX))
                : -1;
    }
    // An id of 0 covers a missing id attribute as well as an unknown resource.
    if (reward.type == 0 || reward.id == 0 || reward.amount <= 0) return std::nullopt;
    return reward;
}

// Keeps the document's order but leaves out what cannot be paid, so the list may be shorter than
// the elements, or empty.
std::vector<QuestCatalogue::Reward> bundleRewards(const TiXmlElement* element)
{
    std::vector<QuestCatalogue::Reward> rewards;
    for (const TiXmlElement* child = element->FirstChildElement("reward"); child != nullptr;
         child = child->NextSiblingElement("reward")) {
        if (std::optional<QuestCatalogue::Reward> reward = bundleReward(child)) rewards.push_back(*reward);
    }
    return rewards;
}

}  // namespace

QuestCatalogue QuestCatalogue::read(const ResourceList& resources)
{
    QuestCatalogue catalogue;
    // Declared outside the `if` because the document owns the elements that the loops walk.
    TiXmlDocument quests;
    if (TiXmlElement* root = parseBundleXml(resources.content("quest.xml"), quests)) {
        for (const TiXmlElement* g = root->FirstChildElement("quest_group"); g != nullptr;
             g = g->NextSiblingElement("quest_group")) {
            Group group;
            group.type = nameIndex(kGroupTypeNames, g->Attribute("type"));
            if (group.type < 0) continue;
            for (const TiXmlElement* q = g->FirstChildElement("quest"); q != nullptr; q = q->NextSiblingElement("quest")) {
                Quest quest;
                quest.id = static_cast<int32_t>(int64Attribute(q, "id"));
                // Unlike an unknown group, a quest of an unknown type is kept, with type -1.
                quest.type = nameIndex(kQuestTypeNames, q->Attribute("type"));
                quest.param = int64Attribute(q, "param");
                quest.subParam = int64Attribute(q, "sub_param");
                quest.rewards = bundleRewards(q);
                group.quests.push_back(quest);
            }
            catalogue.m_groups.push_back(group);
        }
    }
    TiXmlDocument events;
    if (TiXmlElement* root = parseBundleXml(resources.content("events.xml"), events)) {
        for (const TiXmlElement* e = root->FirstChildElement("event"); e != nullptr; e = e->NextSiblingElement("event")) {
            Event event;
            event.id = static_cast<int32_t>(int64Attribute(e, "id"));
            const char* type = e->Attribute("type");
            // Any type but these two becomes -1, which the check below drops.
            event.type = type == nullptr ? -1 : std::strcmp(type, "gold_card") == 0 ? 0 : std::strcmp(type, "note") == 0 ? 1 : -1;
            event.duration = int64Attribute(e, "duration");
            event.rewards = bundleRewards(e);
            // The server does not know the build that asks: only the events meant for every one.
            const char* login = e->Attribute("login_type");
            const char* platform = e->Attribute("platform");
            const bool everyBuild = login != nullptr && platform != nullptr && std::strcmp(login, "all") == 0 &&
                                    std::strcmp(platform, "all") == 0;
            // The lookup searches the events added so far, so when an id appears twice the first
            // accepted one stays.
            if (everyBuild && event.type >= 0 && catalogue.event(event.id) == nullptr) catalogue.m_events.push_back(event);
        }
    }
    TiXmlDocument daily;
    if (TiXmlElement* root = parseBundleXml(resources.content("daily_rewards.xml"), daily)) {
        // A day is an entry of a kind the client knows; one that cannot be paid is paid as nothing.
        static constexpr const char* kKinds[] = {"resource", "item", "gear_craft", "gear"};
        for (const TiXmlElement* r = root->FirstChildElement("reward"); r != nullptr;
             r = r->NextSiblingElement("reward")) {
            // A known kind that cannot be paid still takes its place as an empty reward: if the
            // third entry is such a one, the fourth stays fourth. An unknown kind takes no place.
            if (nameIndex(kKinds, r->Attribute("type")) >= 0)
                catalogue.m_daily.push_back(bundleReward(r).value_or(Reward{}));
        }
    }
    TiXmlDocument constants;
    if (TiXmlElement* root = parseBundleXml(resources.content("gamedata.xml"), constants)) {
        for (const TiXmlElement* r = root->FirstChildElement("bind_email_reward"); r != nullptr;
             r = r->NextSiblingElement("bind_email_reward")) {
            if (std::optional<Reward> reward = bundleReward(r)) catalogue.m_bindEmail.push_back(*reward);
        }
    }
    catalogue.m_gear = GearRules::parse(resources.content("gears.xml"), {}, {}, {}, {});
    return catalogue;
}

// Gives the first group of the type, since groups that share a type are not merged; null when
// there is none. The pointer goes into the catalogue's own list and lives no longer than it.
const QuestCatalogue::Group* QuestCatalogue::group(int32_t type) const
{
    for (const Group& group : m_groups) {
        if (group.type == type) return &group;
    }
    return nullptr;
}

const QuestCatalogue::Event* QuestCatalogue::event(int32_t id) const
{
    for (const Event& event : m_events) {
        if (event.id == id) return &event;
    }
    return nullptr;
}

// A kind that gears.xml does not list gives -1.
int32_t QuestCatalogue::gearType(int32_t kind) const
{
    const GearRules::Kind* found = m_gear.kind(kind);
    return found != nullptr ? found->type : -1;
}

// Tells which quest types carry their target in `subParam`. The cases are places in
// kQuestTypeNames, and the -1 of an unknown type falls to the default.
bool QuestCatalogue::targetIsSubParam(int32_t questType)
{
    // building, research, campaign level, troops, traps, gear use and workers.
    switch (questType) {
        case 0:
        case 1:
        case 2:
        case 8:
        case 9:
        case 12:
        case 14:
            return true;
        default:
            return false;
    }
}
