#pragma once

#include "screens/common/ListTableView.h"

class CCObject;
class PendingOrder;

// The rows of the pending-order list: one order a row with its title and the one action that fits
// it now (speed up, ask the alliance for help or finish free). Its data is the player's own order
// array, so the rows always show the model's orders.
class PendingOrderTableView : public ListTableView
{
public:
    static constexpr int kTitleTag = 10000;
    static constexpr int kAccelerateTag = 10001;
    static constexpr int kAskForHelpTag = 10002;
    static constexpr int kFreeTag = 10003;

    static PendingOrderTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                         CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode*, CCObject*) override {}

    void onAccelerateClicked(CCObject* sender);
    void onAskForHelpClicked(CCObject* sender);
    void onFreeClicked(CCObject* sender);

private:
    static PendingOrder* orderOf(CCObject* sender);
};
