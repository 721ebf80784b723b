#include "screens/other/EventTableView.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/items/Shop.h"
#include "data/quests/Event.h"
#include "data/quests/EventData.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "protocol/quests/ProtocolEventReward.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/main/GameHooks.h"
#include "screens/other/HelpPopupLayer.h"

namespace {

// Hides the list until the page closes.
constexpr int kHideUntilClosed = 2;

}  // namespace

EventTableView* EventTableView::create(const CCRect& relativeRect, int visibleRows, int touchPriority, CCNode* parent)
{
    return place(new EventTableView(), relativeRect, static_cast<float>(visibleRows), touchPriority, parent);
}

void EventTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* data = static_cast<EventData*>(item);
    // Null for an id the server names and the event cache lacks (another platform's event, or
    // one the downloaded "events.xml" does not hold): the row shows no icon, name or rewards.
    Event* event = data->getEvent();
    const bool flagged = data->isClaimable();
    const bool note = event != nullptr && event->getType() == Event::kNote;
    const bool claimable = flagged && !note;
    showLook(cell, Look{flagged || note, !flagged && !note, claimable, !claimable});
    setRewards(cell, event != nullptr ? event->getRewards() : nullptr, true);
    setIcon(cell, event != nullptr ? textOf(event->getImage()) : "");
    setName(cell, event != nullptr ? textOf(event->getName()) : "");
    if (claimable) return;
    setGoToTarget(cell, data);
    setCounter(cell, data->getRemainingDaysText());
}

void EventTableView::onItemTouched(CCNode*, CCObject* item)
{
    Event* event = static_cast<EventData*>(item)->getEvent();
    // Whatever the flag: the server says when it is not yet time. An event the cache lacks has
    // no id of ours to claim.
    if (event != nullptr) ScreenActions::send(new ProtocolEventReward(event->getId()));
}

void EventTableView::onGoTo(CCObject* target)
{
    Event* event = static_cast<EventData*>(target)->getEvent();
    if (event == nullptr) return;
    if (event->getType() == Event::kNote) {
        // A note without its file (or with none) shows the viewer's empty page, as for any
        // missing help file.
        getPopup()->showChildPopup(HelpPopupLayer::create(textOf(event->getFileName())), kHideUntilClosed);
    } else if (event->getType() == Event::kGoldCard) {
        // The real-money group; a downloaded "shop.xml" may lack it.
        if (MIPopupLayer* purchase = createPurchasePopup(Shop::sharedShop()->getShopGroup(0), 0))
            MIMainLayer::getCurrentMainLayer()->showPopup(purchase);
    }
}
