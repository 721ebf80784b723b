#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

// The hospital's troop kinds with wounded, four a row: portrait, mask, wounded count and, once
// an amount is chosen, that amount. Touching a kind opens the amount popup (not while cooling).
class HospitalTableView : public ListTableView
{
public:
    // Added to the parent. Null without a parent. Autoreleased.
    static HospitalTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

private:
    HospitalTableView() = default;
};
