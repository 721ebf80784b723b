#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MISocketBuffer;
class Quest;

// The player's state of one quest as the server sends it.
class QuestData : public CCObject
{
public:
    QuestData() = default;
    ~QuestData() override;

    // int32 quest group type, int32 quest id, int32 completed (set only when 1), int64 progress.
    // A quest the cache does not hold leaves no quest. False when the buffer ran out.
    bool readFromBuffer(MISocketBuffer* buffer);

    // Null when the server named a quest this client does not have.
    virtual Quest* getQuest() const { return m_quest; }
    // The target is reached and the reward can be claimed.
    virtual bool isCompleted() const { return m_completed; }
    virtual int64_t getProgress() const { return m_progress; }

private:
    Quest* m_quest = nullptr;
    bool m_completed = false;
    int64_t m_progress = 0;
};
