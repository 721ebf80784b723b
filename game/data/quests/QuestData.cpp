/*
 * Reads one quest's progress record from the server's buffer and ties it to the cached Quest, on
 * which it holds its own reference.
 */
#include "data/quests/QuestData.h"

#include "data/quests/Quest.h"
#include "data/quests/QuestGroupCache.h"
#include "framework/net/MISocketBuffer.h"

QuestData::~QuestData()
{
    if (m_quest != nullptr) m_quest->release();
}

bool QuestData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t groupType = buffer->readInt32();
    const int32_t questId = buffer->readInt32();
    m_completed = buffer->readInt32() == 1;
    m_progress = buffer->readInt64();
    Quest* quest = QuestGroupCache::sharedQuestGroupCache()->findQuest(groupType, questId);
    // Retained before the old quest is released, so reading the same quest again cannot free it in
    // between.
    if (quest != nullptr) quest->retain();
    if (m_quest != nullptr) m_quest->release();
    m_quest = quest;
    return !buffer->isOverrun();
}
