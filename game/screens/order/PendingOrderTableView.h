#pragma once

#include "framework/ui/MITableView.h"

class CCObject;
class PendingOrder;

// The rows of the pending-order list: one order a row with its title and the one action that fits
// it now (speed up, ask the alliance for help or finish free). Its data is the player's own order
// array, so the rows always show the model's orders.
class PendingOrderTableView : public MITableView
{
public:
    static constexpr int kTitleTag = 10000;
    static constexpr int kAccelerateTag = 10001;
    static constexpr int kAskForHelpTag = 10002;
    static constexpr int kFreeTag = 10003;

    // Rows are the view height divided by the visible row count, which may be fractional.
    static PendingOrderTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                         CCNode* parent);

    CCSize cellSizeForTable(CCTableView* table) override;
    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode*, CCObject*) override {}

    void onAccelerateClicked(CCObject* sender);
    void onAskForHelpClicked(CCObject* sender);
    void onFreeClicked(CCObject* sender);

private:
    static PendingOrder* orderOf(CCObject* sender);

    float m_visibleRows = 1;
};
