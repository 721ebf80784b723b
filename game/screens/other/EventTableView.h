#pragma once

#include "screens/other/ClaimListTableView.h"

// The events, one per row: touched to claim the reward, the go-to button buying a gold card or
// opening a note's page.
class EventTableView : public ClaimListTableView
{
public:
    // The icon shares the quest rows' tag.
    static constexpr Tags kTags{6701001, 6701010, 6301021, 6701022, 6701023, 6701024, 6701025, 6701026};

    // Vertical, one event per row, added to the parent. Autoreleased.
    static EventTableView* create(const CCRect& relativeRect, int visibleRows, int touchPriority, CCNode* parent);

    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

protected:
    void onGoTo(CCObject* target) override;

private:
    EventTableView() : ClaimListTableView(kTags) {}
};
