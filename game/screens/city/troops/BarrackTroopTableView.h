#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"
#include "screens/common/ScreenTags.h"

// The barrack's troop kinds, four a row: portrait, mask, count (unlocked) or full mask (locked),
// frame. Touching an unlocked kind opens its training popup, a locked one asks for the academy.
class BarrackTroopTableView : public ListTableView
{
public:
    // Added to the parent. Null without a parent. Autoreleased.
    static BarrackTroopTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                         CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

protected:
    BarrackTroopTableView() = default;
    // The tag of slot 0's portrait; mask +20, frame +10, count +30.
    virtual int tagBase() const { return ScreenTag::kBarrackPopup + 1000; }
    // The training popup's mode and the tag of the locked-kind prompt.
    virtual int trainMode() const { return 0; }
    virtual int lockedPromptTag() const { return ScreenTag::kTroopLockedPrompt; }
};
