#pragma once

#include "core/math/ccTypes.h"
#include "screens/common/ListTableView.h"

// Every boost the game offers, one per row: its icon, the boosted effect and either the time
// left of the player's running boost of that effect or the boost's description.
class BuffTableView : public ListTableView
{
public:
    static constexpr int kIconTag = 3401000;
    static constexpr int kNameTag = 3401001;
    static constexpr int kStatusTag = 3401002;
    static constexpr ccColor3B kRunningColour{89, 122, 32};

    // Vertical, one boost per row, no selection, added to the parent. Autoreleased.
    static BuffTableView* create(const CCRect& relativeRect, int visibleRows, int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;
};
