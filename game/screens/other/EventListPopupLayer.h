#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class EventTableView;

// The player's events: gold cards with their days left, notes with their pages, rewards claimed
// by a touch.
class EventListPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kEventListPopup;

    ~EventListPopupLayer() override;
    // The list of EventData as the event query gives it.
    static EventListPopupLayer* create(CCArray* events);

    bool show(int argument) override;
    void updateByData() override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "event_list.hlp"; }

    EventTableView* getTable() const { return m_table; }

private:
    explicit EventListPopupLayer(CCArray* events);

    Retained<EventTableView> m_table;
    Retained<CCArray> m_events;
};
