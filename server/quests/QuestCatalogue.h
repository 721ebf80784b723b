#pragma once

#include <cstdint>
#include <vector>

#include "gear/GearRules.h"
#include "service/ResourceList.h"

// The quests and events of the bundle as the server pays them out.
class QuestCatalogue
{
public:
    struct Reward
    {
        int32_t type = 0;     // 1 a resource, 2 an item, 3 a gear craft, 4 a piece of gear
        int32_t id = 0;       // the resource's property, the item, the gear craft or the gear kind
        int64_t amount = 0;   // 1 for a piece of gear
        int32_t quality = 1;  // of a piece of gear
        int32_t rune = -1;    // of a piece of gear: a campaign skill id, -1 for none
    };
    struct Quest
    {
        int32_t id = 0;
        int32_t type = -1;
        int64_t param = 0;
        int64_t subParam = 0;
        std::vector<Reward> rewards;
    };
    struct Group
    {
        int32_t type = -1;
        std::vector<Quest> quests;
    };
    struct Event
    {
        int32_t id = 0;
        int32_t type = -1;  // 0 a gold card, 1 a note
        int64_t duration = 0;
        std::vector<Reward> rewards;
    };

    // From "quest.xml", "events.xml", "daily_rewards.xml", the binding rewards of "gamedata.xml"
    // and the gear kinds of "gears.xml"; what cannot be read is left out.
    static QuestCatalogue read(const ResourceList& resources);

    const std::vector<Group>& groups() const { return m_groups; }
    const std::vector<Event>& events() const { return m_events; }
    const Group* group(int32_t type) const;
    const Event* event(int32_t id) const;
    // The check-in rewards, the first day's first.
    const std::vector<Reward>& dailyRewards() const { return m_daily; }
    // What an account's first e-mail binding pays.
    const std::vector<Reward>& bindEmailRewards() const { return m_bindEmail; }
    // The gear kinds and sockets that pieces given as rewards are made with.
    const GearRules& gear() const { return m_gear; }
    // The type of a gear kind (0 weapon ... 5 ring); -1 for an unknown kind.
    int32_t gearType(int32_t kind) const;

    // The quest types whose amount to reach is the sub-param; the others reach the param.
    static bool targetIsSubParam(int32_t questType);

private:
    std::vector<Group> m_groups;
    std::vector<Event> m_events;
    std::vector<Reward> m_daily;
    std::vector<Reward> m_bindEmail;
    GearRules m_gear;
};
