#pragma once

#include "framework/ui/MINode.h"
#include "screens/common/ScreenTags.h"

class PendingOrderTableView;

// The HUD's list of the player's running orders (constructions, researches, troop training,
// marches), refreshed every second. When no order is left it asks its host, once, to close it
// (button 1001, message tag 7400100 to the current main layer).
class PendingOrderLayer : public MINode
{
public:
    static constexpr int kTag = ScreenTag::kPendingOrderList;
    static constexpr int kCloseMessageTag = ScreenTag::kPendingOrderListEnded;
    static constexpr int kCloseButton = 1001;

    PendingOrderLayer();
    ~PendingOrderLayer() override;

    // Sized and placed by the rectangle (fractions of the parent), added to the parent.
    // Autoreleased.
    static PendingOrderLayer* create(const CCRect& relativeRect, CCNode* parent);
    bool init() override;

    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    void updateByData() override;
    void updateBySecond() override;

    PendingOrderTableView* getTable() { return m_table; }
    bool isEmptyNoticeSent() const { return m_emptyNoticeSent; }

private:
    void reload();
    bool handleForHelpReply(MIProtocol* protocol);
    void handleSpeedUpReply(MIProtocol* protocol);

    bool m_emptyNoticeSent = false;
    PendingOrderTableView* m_table = nullptr;
};
