#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

// The allied units stationed in the city, two a row, each in a troop cell of the social area
// ("ReconUnitSprite", with the owner's name) made with the row and given its unit when the row is
// filled. Touching does nothing.
class ReinforcementUnitTableView : public ListTableView
{
public:
    // Added to the parent. Null without a parent. Autoreleased.
    static ReinforcementUnitTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                              CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;

    static constexpr int kSpriteTag = 4701000;

private:
    ReinforcementUnitTableView() = default;
    static CCRect slotRect(int slot);
};
