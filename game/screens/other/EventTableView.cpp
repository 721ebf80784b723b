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
    auto* data = dynamic_cast<EventData*>(item);
    Event* event = data != nullptr ? data->getEvent() : nullptr;
    const bool flagged = data != nullptr && data->isClaimable();
    const bool note = event != nullptr && event->getType() == Event::kNote;
    const bool claimable = flagged && !note;
    showLook(cell, Look{flagged || note, !flagged && !note, claimable, !claimable});
    setRewards(cell, event != nullptr ? event->getRewards() : nullptr, true);
    setIcon(cell, event != nullptr ? textOf(event->getImage()) : "");
    setName(cell, event != nullptr ? textOf(event->getName()) : "");
    if (claimable) return;
    setGoToTarget(cell, data);
    setCounter(cell, data != nullptr ? data->getRemainingDaysText() : "");
}

void EventTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* data = dynamic_cast<EventData*>(item);
    Event* event = data != nullptr ? data->getEvent() : nullptr;
    // Whatever the flag: the server says when it is not yet time.
    if (event != nullptr) ScreenActions::send(new ProtocolEventReward(event->getId()));
}

void EventTableView::onGoTo(CCObject* target)
{
    auto* data = dynamic_cast<EventData*>(target);
    Event* event = data != nullptr ? data->getEvent() : nullptr;
    if (event == nullptr) return;
    if (event->getType() == Event::kNote) {
        // A note without its file (or with none) shows the viewer's empty page, as for any
        // missing help file.
        if (MIPopupLayer* list = getPopup())
            list->showChildPopup(HelpPopupLayer::create(textOf(event->getFileName())), kHideUntilClosed);
    } else if (event->getType() == Event::kGoldCard) {
        MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
        if (screen == nullptr) return;
        // The real-money group.
        if (MIPopupLayer* purchase = createPurchasePopup(Shop::sharedShop()->getShopGroup(0), 0))
            screen->showPopup(purchase);
    }
}
