#pragma once

#include <cstdint>

#include "screens/common/ListTableView.h"

class CCArray;

// The stronghold's economy table: one row per figure (troops, food, silver, ore, militia) with
// its income or totals, what is held and a button to the figures behind it.
class StrongholdTableView : public ListTableView
{
public:
    static constexpr int kIconTag = 4201000;
    static constexpr int kIncomeLabelTag = 4201001;
    static constexpr int kHoldingLabelTag = 4201002;
    static constexpr int kDetailButtonTag = 4201003;

    // Added to the parent. Autoreleased.
    static StrongholdTableView* create(const CCRect& relativeRect, float visibleCellCount, int touchPriority,
                                       CCNode* parent);
    // The rows in their order: the property ids of troops, food, silver, ore and militia.
    static CCArray* createRows();
    // The picture of a row's property; "" for any other id.
    static const char* iconOf(int32_t propertyId);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    // Touching a row does nothing.
    void onItemTouched(CCNode*, CCObject*) override {}

    // Opens the detail list of the row's property.
    void onDetailClicked(CCObject* sender);
};
