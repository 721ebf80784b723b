#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

class CCNode;

// The rows of the language channels; a tap enters the channel.
class SelectLanguageTableView : public ListTableView
{
public:
    static constexpr int kLabelTag = 800101;

    // Vertical, one channel a row, the visible rows fractional, added to the parent. Autoreleased.
    static SelectLanguageTableView* create(const CCRect& relativeRect, float visibleCellCount,
                                           int touchPriority, CCNode* parent);

    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;
};
