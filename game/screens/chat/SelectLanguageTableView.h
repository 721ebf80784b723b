#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MITableView.h"

class CCNode;

// The rows of the language channels; a tap enters the channel.
class SelectLanguageTableView : public MITableView
{
public:
    static constexpr int kLabelTag = 800101;

    // Vertical, one channel a row, added to the parent. Autoreleased.
    static SelectLanguageTableView* create(const CCRect& relativeRect, float visibleCellCount,
                                           int touchPriority, CCNode* parent);

    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;
};
