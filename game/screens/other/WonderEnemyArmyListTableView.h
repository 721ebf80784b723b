#pragma once

#include "screens/common/ListTableView.h"
#include "screens/common/ScreenTags.h"

// The armies marching on the wonder, one per row: their state, where they are and their troops.
class WonderEnemyArmyListTableView : public ListTableView
{
public:
    static constexpr int kStatusTag = ScreenTag::kWonderEnemyStatus;
    static constexpr int kLocationTag = ScreenTag::kWonderEnemyLocation;
    static constexpr int kAmountTag = ScreenTag::kWonderEnemyAmount;

    // Added to the parent. Autoreleased.
    static WonderEnemyArmyListTableView* create(const CCRect& relativeRect, float visibleCellCount, int touchPriority,
                                                CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    // Rows only show.
    void onItemTouched(CCNode*, CCObject*) override {}
};
