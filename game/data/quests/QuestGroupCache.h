#pragma once

#include <cstdint>

#include "data/RecordArrayCache.h"
#include "data/SharedDataCache.h"

class Quest;
class QuestGroup;

// The quest groups of "quest.xml" with their quests, in file order.
class QuestGroupCache : public RecordArrayCache
{
public:
    static QuestGroupCache* sharedQuestGroupCache() { return SharedDataCache<QuestGroupCache>::get(); }
    static void purgeSharedQuestGroupCache() { SharedDataCache<QuestGroupCache>::purge(); }

    // 0, logged as "QuestGroup failed to init", when the file is missing or not XML (the groups
    // loaded before stay) or a group or one of its quests lacks an attribute (the groups before
    // it stay).
    int load() override;
    // Never null.
    virtual CCArray* getQuestGroups() const { return records(); }

    // The first group of the type, or null.
    QuestGroup* getQuestGroup(int32_t groupType) const;
    // The quest with the id in the first group of the type, or null.
    Quest* findQuest(int32_t groupType, int32_t questId) const;

protected:
    friend class SharedDataCache<QuestGroupCache>;
    QuestGroupCache() = default;
};
