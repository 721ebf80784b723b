#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class CCArray;

// Lists the player's quests.
class ProtocolQuestQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40801;

    ProtocolQuestQuery();
    ~ProtocolQuestQuery() override;

    // int32 n quest records.
    void onSuccess() override;
    // QuestData: the completed quests first, then the others, each in arrival order.
    virtual CCArray* getQuests() const { return m_quests; }

private:
    CCArray* m_quests;
};
