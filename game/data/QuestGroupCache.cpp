/*
 * Holds the shared list of quest groups read from "quest.xml". A quest is found in two steps,
 * first its group by type and then the quest by id inside that group. The array exists from
 * construction on, so a lookup before the first load finds nothing.
 */
#include "data/QuestGroupCache.h"

#include <tinyxml.h>

#include "data/Quest.h"
#include "data/QuestGroup.h"
#include "data/RecordReader.h"
#include "framework/MIXml.h"

namespace {

QuestGroupCache* s_shared = nullptr;

constexpr const char* kLogText = "QuestGroup";

}  // namespace

QuestGroupCache* QuestGroupCache::sharedQuestGroupCache()
{
    if (s_shared == nullptr) s_shared = new QuestGroupCache();
    return s_shared;
}

void QuestGroupCache::purgeSharedQuestGroupCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

QuestGroupCache::QuestGroupCache() : m_questGroups(RecordReader::newArray()) {}

QuestGroupCache::~QuestGroupCache()
{
    m_questGroups->release();
}

int QuestGroupCache::load()
{
    auto document = MIXml::readDocument("quest.xml");
    const TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) return RecordReader::failed(kLogText);
    // The old groups go only when there is a new root to read from.
    unload();
    return RecordReader::readChildren<QuestGroup>(root, "quest_group", m_questGroups, kLogText) ? 1 : 0;
}

void QuestGroupCache::unload()
{
    // Groups and quests obtained without a retain may be gone after this.
    m_questGroups->release();
    m_questGroups = RecordReader::newArray();
}

QuestGroup* QuestGroupCache::getQuestGroup(int32_t groupType) const
{
    for (unsigned int i = 0; i < m_questGroups->count(); ++i) {
        auto* group = static_cast<QuestGroup*>(m_questGroups->objectAtIndex(i));
        // With two groups of one type, the earlier in the file wins.
        if (group->getType() == groupType) return group;
    }
    return nullptr;
}

Quest* QuestGroupCache::findQuest(int32_t groupType, int32_t questId) const
{
    QuestGroup* group = getQuestGroup(groupType);
    // The id is matched inside this one group, so a quest of another type, or of a later group
    // with the same type, isn't found.
    return group != nullptr ? RecordReader::findById<Quest>(group->getQuests(), questId) : nullptr;
}
