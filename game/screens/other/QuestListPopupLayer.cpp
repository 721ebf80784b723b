/*
 * Fills in the quest side of the claim list: its tag, the group images, the table and the claim
 * reply. A successful claim that carries a new list replaces the shown one, and the reply is then
 * passed on.
 */
#include "screens/other/QuestListPopupLayer.h"

#include "core/CCArray.h"
#include "data/quests/QuestGroup.h"
#include "data/quests/QuestGroupCache.h"
#include "framework/net/MIProtocol.h"
#include "protocol/quests/ProtocolQuestComplete.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/TextOf.h"
#include "screens/other/QuestTableView.h"

QuestListPopupLayer::QuestListPopupLayer(CCArray* quests) : ClaimListPopupLayer(quests)
{
    setTag(kTag);
    CCArray* groups = QuestGroupCache::sharedQuestGroupCache()->getQuestGroups();
    // QuestTableView uses these images as row icons. A missing group list, an entry of another
    // type and an empty image name are skipped.
    for (unsigned int i = 0; groups != nullptr && i < groups->count(); ++i) {
        auto* group = dynamic_cast<QuestGroup*>(groups->objectAtIndex(i));
        const char* image = group != nullptr ? textOf(group->getImage()) : "";
        if (*image != '\0') addImageResource(image, false);
    }
}

QuestListPopupLayer* QuestListPopupLayer::create(CCArray* quests)
{
    auto* popup = new QuestListPopupLayer(quests);
    popup->autorelease();
    return popup;
}

ClaimListTableView* QuestListPopupLayer::createTable(const CCRect& relativeRect)
{
    return QuestTableView::create(relativeRect, 4, getTouchPriority(), this);
}

bool QuestListPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    auto* claim = replyOf<ProtocolQuestComplete>(protocol);
    // Without the refresh flag or with a failed result the shown list stays as it is.
    if (claim != nullptr && claim->getResult() == 0 && claim->isRefreshList()) takeList(claim->getQuests());
    return false;
}
