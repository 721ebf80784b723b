#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class MIRadioGroup;
class PendingOrderHelpTableView;

// The alliance help popup: the "ally" tab lists the other members' help requests, each with a
// help button; the "self" tab the player's own requests with their help counts. Helping shows the
// reward on top.
class PendingOrderHelpPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kAllianceHelpPopup;

    PendingOrderHelpPopupLayer();
    ~PendingOrderHelpPopupLayer() override;

    // The help requests (PendingOrders) of the host's query, shown under the "ally" tab.
    static PendingOrderHelpPopupLayer* create(CCArray* requests);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "pending_order_help.hlp"; }

    void onAllyTabClicked(CCObject* sender);
    void onSelfTabClicked(CCObject* sender);

    PendingOrderHelpTableView* getTable() { return m_table; }
    MIRadioGroup* getTabGroup() { return m_tabs; }

private:
    void queryTab(CCObject* sender, int32_t kind);
    void handleQueryReply(MIProtocol* protocol);
    void handleHelpReply(MIProtocol* protocol);

    PendingOrderHelpTableView* m_table = nullptr;
    CCArray* m_requests = nullptr;
    MIRadioGroup* m_tabs = nullptr;
};
