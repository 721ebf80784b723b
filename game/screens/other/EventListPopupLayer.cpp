#include "screens/other/EventListPopupLayer.h"

#include "core/CCArray.h"
#include "data/Event.h"
#include "data/EventCache.h"
#include "data/StringResCache.h"
#include "framework/net/MIProtocol.h"
#include "protocol/ProtocolEventReward.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/other/EventTableView.h"
#include "screens/other/ListPopupPanel.h"
#include "screens/other/RewardPopupLayer.h"

EventListPopupLayer::EventListPopupLayer(CCArray* events) : m_events(events)
{
    setTag(kTag);
    EventCache* cache = EventCache::sharedEventCache();
    CCArray* all = cache != nullptr ? cache->getEvents() : nullptr;
    for (unsigned int i = 0; all != nullptr && i < all->count(); ++i) {
        auto* event = dynamic_cast<Event*>(all->objectAtIndex(i));
        const char* image = event != nullptr ? textOf(event->getImage()) : "";
        if (*image != '\0') addImageResource(image, false);
    }
    ListPopupPanel::addImages(this);
}

EventListPopupLayer::~EventListPopupLayer() = default;

EventListPopupLayer* EventListPopupLayer::create(CCArray* events)
{
    auto* popup = new EventListPopupLayer(events);
    popup->autorelease();
    return popup;
}

bool EventListPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const CCRect table = ListPopupPanel::build(this, "event");
    m_table = EventTableView::create(table, 4, getTouchPriority(), this);
    if (m_table != nullptr) {
        m_table->setData(m_events, 1);
        m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    }
    return true;
}

void EventListPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    if (m_table != nullptr) m_table->refreshVisibleCells();
}

bool EventListPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    auto* claim = replyOf<ProtocolEventReward>(protocol);
    if (claim == nullptr) return false;
    if (claim->getResult() == 0) {
        ScreenActions::refreshAll();
        m_events = claim->getEvents();
        if (m_table != nullptr) m_table->setData(m_events, 1);
        showChildPopup(RewardPopupLayer::create(getString("get_reward"), RewardPopupLayer::kNoResultTag,
                                                claim->getRewards()),
                       0);
    } else if (claim->getErrorCode() == ErrorCode::kNotEnough) {
        ScreenActions::toast("event_reward_not_available");
        m_events = claim->getEvents();
        if (m_table != nullptr) m_table->setData(m_events, 1);
    }
    return true;
}
