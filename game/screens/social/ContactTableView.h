#pragma once

#include "screens/common/ListTableView.h"

// The contact rows: hero portrait and level, name with the VIP level, and power. Its rows are the
// contact summaries of a contact reply, and its parent is the contact popup.
class ContactTableView : public ListTableView
{
public:
    static constexpr int kFaceTag = 4101000;
    static constexpr int kLevelTag = 4101001;
    static constexpr int kNameTag = 4101002;
    static constexpr int kPowerTag = 4101003;
    static constexpr int kVipTagTag = 4101004;
    static constexpr int kVipDigitsTag = 4101005;

    // Added to the parent. Autoreleased.
    static ContactTableView* create(const CCRect& relativeRect, float visibleCells, int touchPriority,
                                    CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;
};
