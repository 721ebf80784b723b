#pragma once

#include "screens/other/ClaimListTableView.h"

// The player's quests, one per row: touched to claim, the go-to button leading to the quest's
// target.
class QuestTableView : public ClaimListTableView
{
public:
    static constexpr Tags kTags{6301001, 6301010, 6301021, 6301022, 6301023, 6301024, 6301025, 6301026};

    // Vertical, one quest per row, added to the parent. Autoreleased.
    static QuestTableView* create(const CCRect& relativeRect, int visibleRows, int touchPriority, CCNode* parent);

    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

protected:
    void onGoTo(CCObject* target) override;

private:
    QuestTableView() : ClaimListTableView(kTags) {}
};
