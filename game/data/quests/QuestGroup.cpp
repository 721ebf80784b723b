/*
 * Builds a quest group from XML, giving each quest a plain back pointer to the group as it is read
 * and clearing those pointers when the group dies.
 */
#include "data/quests/QuestGroup.h"

#include <cstring>

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/quests/Quest.h"

namespace {

// The index is the type number, so the order here must match the numbers used elsewhere.
constexpr const char* kTypeNames[QuestGroup::kTypeCount] = {
    "campaign", "building", "research", "lair", "blackjack", "gear", "book_of_leadership", "misc",
};

}  // namespace

QuestGroup::QuestGroup() : m_quests(RecordReader::newArray()) {}

QuestGroup::~QuestGroup()
{
    // A quest retained elsewhere outlives the group and holds no reference to it, so its pointer
    // would dangle without this.
    for (unsigned int i = 0; i < m_quests->count(); ++i)
        static_cast<Quest*>(m_quests->objectAtIndex(i))->setGroup(nullptr);
    if (m_image != nullptr) m_image->release();
    m_quests->release();
}

bool QuestGroup::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "QuestGroup");
    const char* type = r.text("type");
    if (type != nullptr) m_type = typeFromName(type);
    r.string("image", &m_image);
    if (!r.ok()) return false;
    return RecordReader::readChildren<Quest>(element, "quest", m_quests, "QuestGroup", [this](Quest* quest) {
        quest->setGroup(this);
        return true;
    });
}

int32_t QuestGroup::typeFromName(const char* name)
{
    for (int32_t type = 0; type < kTypeCount; ++type)
        if (std::strcmp(name, kTypeNames[type]) == 0) return type;
    CCLog("[Quest] Wrong quest group type:%s", name);
    return -1;
}
