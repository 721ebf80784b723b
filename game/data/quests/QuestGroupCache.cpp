/*
 * Loads the quest groups and finds a quest in two steps, first the group by its type, then the
 * quest by its id inside that group.
 */
#include "data/quests/QuestGroupCache.h"

#include "core/CCArray.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestGroup.h"

int QuestGroupCache::load()
{
    return loadRecords<QuestGroup>("quest.xml", "quest_group", "QuestGroup");
}

QuestGroup* QuestGroupCache::getQuestGroup(int32_t groupType) const
{
    CCArray* groups = records();
    for (unsigned int i = 0; i < groups->count(); ++i) {
        auto* group = static_cast<QuestGroup*>(groups->objectAtIndex(i));
        // Quest ids are searched only within the group returned here, so a type should appear once
        // in the file.
        if (group->getType() == groupType) return group;
    }
    return nullptr;
}

Quest* QuestGroupCache::findQuest(int32_t groupType, int32_t questId) const
{
    QuestGroup* group = getQuestGroup(groupType);
    return group != nullptr ? RecordReader::findById<Quest>(group->getQuests(), questId) : nullptr;
}
