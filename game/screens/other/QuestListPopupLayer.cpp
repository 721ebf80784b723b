#include "screens/other/QuestListPopupLayer.h"

#include "core/CCArray.h"
#include "data/QuestGroup.h"
#include "data/QuestGroupCache.h"
#include "framework/net/MIProtocol.h"
#include "protocol/ProtocolQuestComplete.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/TextOf.h"
#include "screens/other/ListPopupPanel.h"
#include "screens/other/QuestTableView.h"

QuestListPopupLayer::QuestListPopupLayer(CCArray* quests) : m_quests(quests)
{
    setTag(kTag);
    QuestGroupCache* cache = QuestGroupCache::sharedQuestGroupCache();
    CCArray* groups = cache != nullptr ? cache->getQuestGroups() : nullptr;
    for (unsigned int i = 0; groups != nullptr && i < groups->count(); ++i) {
        auto* group = dynamic_cast<QuestGroup*>(groups->objectAtIndex(i));
        const char* image = group != nullptr ? textOf(group->getImage()) : "";
        if (*image != '\0') addImageResource(image, false);
    }
    ListPopupPanel::addImages(this);
}

QuestListPopupLayer::~QuestListPopupLayer() = default;

QuestListPopupLayer* QuestListPopupLayer::create(CCArray* quests)
{
    auto* popup = new QuestListPopupLayer(quests);
    popup->autorelease();
    return popup;
}

bool QuestListPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const CCRect table = ListPopupPanel::build(this, "quest");
    m_table = QuestTableView::create(table, 4, getTouchPriority(), this);
    if (m_table != nullptr) {
        m_table->setData(m_quests, 1);
        m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    }
    return true;
}

void QuestListPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    if (m_table != nullptr) m_table->refreshVisibleCells();
}

bool QuestListPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    auto* claim = replyOf<ProtocolQuestComplete>(protocol);
    if (claim != nullptr && claim->getResult() == 0 && claim->isRefreshList()) {
        m_quests = claim->getQuests();
        if (m_table != nullptr) m_table->setData(m_quests, 1);
    }
    return false;
}
