#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/other/ClaimListPopupLayer.h"

// The player's events: gold cards with their days left, notes with their pages, rewards claimed
// by a touch.
class EventListPopupLayer : public ClaimListPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kEventListPopup;

    // The list of EventData as the event query gives it.
    static EventListPopupLayer* create(CCArray* events);

    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "event_list.hlp"; }

protected:
    const char* getTitleKey() override { return "event"; }
    ClaimListTableView* createTable(const CCRect& relativeRect) override;

private:
    explicit EventListPopupLayer(CCArray* events);
};
