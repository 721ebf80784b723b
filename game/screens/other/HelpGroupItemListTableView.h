#pragma once

#include "screens/other/HelpGroupListTableView.h"

// The topics of one help group, in the rows of the walkthrough.
class HelpGroupItemListTableView : public HelpGroupListTableView
{
public:
    static constexpr int kLabelTag = 6601000;

    // Vertical, one item per row, single selection, added to the parent. Autoreleased.
    static HelpGroupItemListTableView* create(const CCRect& relativeRect, int visibleRowCount, int touchPriority,
                                              CCNode* parent);

protected:
    int getLabelTag() const override { return kLabelTag; }
};
