#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class Quest;
class QuestGroup;

// The quest groups of "quest.xml" with their quests, in file order.
class QuestGroupCache : public CCObject, public MICanLoad
{
public:
    static QuestGroupCache* sharedQuestGroupCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedQuestGroupCache();

    // 0, logged as "QuestGroup failed to init", when the file is missing or not XML (the groups
    // loaded before stay) or a group or one of its quests lacks an attribute (the groups before
    // it stay).
    int load() override;
    // Back to no groups.
    void unload() override;
    // Never null.
    virtual CCArray* getQuestGroups() const { return m_questGroups; }

    // The first group of the type, or null.
    QuestGroup* getQuestGroup(int32_t groupType) const;
    // The quest with the id in the first group of the type, or null.
    Quest* findQuest(int32_t groupType, int32_t questId) const;

protected:
    QuestGroupCache();
    ~QuestGroupCache() override;

private:
    CCArray* m_questGroups;
};
