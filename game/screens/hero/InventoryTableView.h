#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

// The owned items of one category, four a row: icon, quality frame and count. Touching an item
// shows it in the inventory's detail panel.
class InventoryTableView : public ListTableView
{
public:
    static constexpr int kPerRow = 4;
    static constexpr int kIconTag = 2201000;
    static constexpr int kFrameTag = 2201010;
    static constexpr int kAmountTag = 2201020;

    // Added to the parent. Autoreleased. Its data are the player's ItemData, each of an item the
    // data holds (the player's items leave out any other).
    static InventoryTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

    // The place of the item at the position (0-3) of a row: the usual four icons a row, with
    // equal gaps.
    static CCRect slotRect(CCNode* row, int position);

    // The data entry of the item id, or null.
    CCObject* findItem(int32_t itemId);

private:
    InventoryTableView() = default;
};
