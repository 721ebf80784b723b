#pragma once

#include "screens/city/troops/BarrackTroopTableView.h"

// The defence centre's trap kinds, laid out and touched as the barrack's troops; an unlocked
// trap opens the training popup in trap mode.
class DefenceCenterTrapTableView : public BarrackTroopTableView
{
public:
    static DefenceCenterTrapTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                              CCNode* parent);

protected:
    DefenceCenterTrapTableView() = default;
    int tagBase() const override { return ScreenTag::kDefenceCentrePopup + 1000; }
    int trainMode() const override { return 1; }
    int lockedPromptTag() const override { return ScreenTag::kTrapLockedPrompt; }
};
