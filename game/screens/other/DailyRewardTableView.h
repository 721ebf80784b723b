#pragma once

#include "screens/common/ListTableView.h"

// The check-in rewards, five side by side per row: the days already claimed shaded and ticked,
// today's highlighted while it can still be claimed, touched to claim it.
class DailyRewardTableView : public ListTableView
{
public:
    static constexpr int kPerRow = 5;

    // How the reward of day index k (0 to count; count for the empty places after the last
    // reward) looks, given the player's total and daily check.
    struct ItemState
    {
        const char* background;
        bool ticked;
    };
    static ItemState stateOf(int index, int totalCheck, int dailyCheck, int count);

    // Added to the parent. Autoreleased.
    static DailyRewardTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                        CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

    // The centre x of item i of a row, in fractions of the row.
    static float itemX(CCNode* row, int position);
};
