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
        int32_t type = 0;  // 1 a resource, 2 an item; others are not paid by this server
        int32_t id = 0;    // the resource's property or the item
        int64_t amount = 0;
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

    // From "quest.xml", "events.xml" and the gear kinds of "gears.xml"; what cannot be read is left out.
    static QuestCatalogue read(const ResourceList& resources);

    const std::vector<Group>& groups() const { return m_groups; }
    const std::vector<Event>& events() const { return m_events; }
    const Group* group(int32_t type) const;
    const Event* event(int32_t id) const;
    // The type of a gear kind (0 weapon ... 5 ring); -1 for an unknown kind.
    int32_t gearType(int32_t kind) const;

    // The quest types whose amount to reach is the sub-param; the others reach the param.
    static bool targetIsSubParam(int32_t questType);

private:
    std::vector<Group> m_groups;
    std::vector<Event> m_events;
    GearRules m_gear;
};
