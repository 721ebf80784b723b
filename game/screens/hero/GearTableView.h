#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"
#include "screens/common/ScreenTags.h"

// The player's gear, two pieces a row. Touching a piece opens its detail over the popup holding
// the list, which comes back when the detail closes.
class GearTableView : public ListTableView
{
public:
    static constexpr int kPerRow = 2;
    static constexpr int kCellTag = ScreenTag::kGearCell;

    // Added to the parent, which must not be null. Autoreleased.
    static GearTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

private:
    GearTableView() = default;
};
