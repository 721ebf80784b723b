#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class QuestGroup;
class TiXmlElement;

// A fixed task (upgrade a building, train troops, win at blackjack ...) and the rewards for
// finishing it.
class Quest : public CCObject
{
public:
    // "building_level_up" 0 to "change_nickname" 21.
    static constexpr int32_t kTypeCount = 22;

    Quest();
    ~Quest() override;

    // "id", "type", "param", "sub_param" and "duration", all required, then the "reward"
    // children. An unknown type is logged and kept as -1.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual int32_t getType() const { return m_type; }
    virtual int64_t getParam() const { return m_param; }
    virtual int64_t getSubParam() const { return m_subParam; }
    virtual int64_t getDuration() const { return m_duration; }
    virtual CCArray* getRewards() const { return m_rewards; }
    // The group that holds the quest; null once that group is gone (a reload of the quests
    // while the quest is still held elsewhere).
    virtual QuestGroup* getGroup() const { return m_group; }
    virtual void setGroup(QuestGroup* group) { m_group = group; }

    // The amount to reach: param or sub-param by the type; 0 for an unknown type.
    int64_t getTargetAmount() const;
    // The task as the quest screens show it; "" for an unknown type.
    const char* getDescription() const;

    // The type's number, or -1 (logged) for an unknown name.
    static int32_t typeFromName(const char* name);

private:
    int32_t m_id = -1;
    int32_t m_type = -1;
    int64_t m_param = 0;
    int64_t m_subParam = 0;
    int64_t m_duration = 0;
    CCArray* m_rewards;
    QuestGroup* m_group = nullptr;
};
