#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class CCArray;
class QuestData;

// Claims the reward of a finished quest.
class ProtocolQuestComplete : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40802;

    // The quest (retained) and whether the reply resends the quest list.
    ProtocolQuestComplete(QuestData* quest, int32_t refreshList);
    ~ProtocolQuestComplete() override;

    // int32 quest group type, int32 refresh-list flag.
    void encode() override;
    // Rewards, notices, the quest status and, with the flag, the quest list.
    void onSuccess() override;
    // 20013: the quest status and, with the flag, the quest list.
    void onFailure() override;

    virtual QuestData* getQuestData() const { return m_quest; }
    virtual bool isRefreshList() const { return m_refreshList != 0; }
    // QuestData: the completed quests first.
    virtual CCArray* getQuests() const { return m_quests; }
    virtual CCArray* getRewards() const { return m_rewards; }

private:
    // The quest status, then the list when the flag asks for it.
    bool readStatus(MISocketBuffer* buffer);

    QuestData* m_quest;
    int32_t m_refreshList;
    CCArray* m_quests;
    CCArray* m_rewards;
};
