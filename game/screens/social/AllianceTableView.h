#pragma once

#include "screens/common/ListTableView.h"

// The join list of the no-alliance popup: one AllianceSprite per row.
class AllianceTableView : public ListTableView
{
public:
    static constexpr int kTag = 1700100;
    static constexpr int kEntryTag = 1700101;

    static AllianceTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
};
