/*
 * Lists the player's events and handles the replies to the claims its rows send. A touched row
 * sends a ProtocolEventReward from the table; the answer arrives in handleNetworkResult here,
 * which replaces the list with the one in the reply instead of editing the claimed row.
 */
#include "screens/other/EventListPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/quests/Event.h"
#include "data/quests/EventCache.h"
#include "framework/net/MIProtocol.h"
#include "protocol/quests/ProtocolEventReward.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/other/EventTableView.h"
#include "screens/other/RewardPopupLayer.h"

EventListPopupLayer::EventListPopupLayer(CCArray* events) : ClaimListPopupLayer(events)
{
    setTag(kTag);
    CCArray* all = EventCache::sharedEventCache()->getEvents();
    // Goes over the whole event cache, not only the events given, so an event that first appears
    // in a later reply's list has its image registered too.
    for (unsigned int i = 0; i < all->count(); ++i) {
        addImageResource(static_cast<Event*>(all->objectAtIndex(i))->getImage()->getCString(), false);
    }
}

EventListPopupLayer* EventListPopupLayer::create(CCArray* events)
{
    auto* popup = new EventListPopupLayer(events);
    popup->autorelease();
    return popup;
}

ClaimListTableView* EventListPopupLayer::createTable(const CCRect& relativeRect)
{
    return EventTableView::create(relativeRect, 4, getTouchPriority(), this);
}

bool EventListPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    auto* claim = replyOf<ProtocolEventReward>(protocol);
    if (claim == nullptr) return false;
    // Success and "not enough" both bring a fresh list to show. Any other error leaves the rows as
    // they are, and the reply still counts as handled.
    if (claim->getResult() == 0) {
        ScreenActions::refreshAll();
        takeList(claim->getEvents());
        showChildPopup(RewardPopupLayer::create(getString("get_reward"), RewardPopupLayer::kNoResultTag,
                                                claim->getRewards()),
                       0);
    } else if (claim->getErrorCode() == ErrorCode::kNotEnough) {
        ScreenActions::toast("event_reward_not_available");
        takeList(claim->getEvents());
    }
    return true;
}
