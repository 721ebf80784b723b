#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

// The player's gear crafts, four a row: icon, a dark mask while too few for one forging, quality
// frame and count. Touching one shows it in the forge's detail panel.
class GearCraftTableView : public ListTableView
{
public:
    static constexpr int kPerRow = 4;

    // Added to the parent. Autoreleased.
    static GearCraftTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

private:
    GearCraftTableView() = default;
};
