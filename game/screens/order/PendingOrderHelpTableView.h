#pragma once

#include "screens/common/ListTableView.h"

// The rows of the alliance help popup: one help request a row with the requester's portrait,
// hero level, name and VIP level, what the order is, how often it was helped, and a help button
// for every order but the player's own.
class PendingOrderHelpTableView : public ListTableView
{
public:
    static constexpr int kFaceTag = 3501000;
    static constexpr int kLevelTag = 3501001;
    static constexpr int kNameTag = 3501002;
    static constexpr int kHelpTextTag = 3501003;
    static constexpr int kVipTagTag = 3501004;
    static constexpr int kVipDigitsTag = 3501005;
    static constexpr int kHelpCountTag = 3501006;
    static constexpr int kHelpButtonTag = 3501007;

    static PendingOrderHelpTableView* create(const CCRect& relativeRect, int visibleRows, int touchPriority,
                                             CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode*, CCObject*) override {}

    void onHelpClicked(CCObject* sender);
};
