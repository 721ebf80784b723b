#pragma once

#include <string>

#include "screens/common/ListTableView.h"

// One row per push switch: a tick when it is on and the switch's name; a touch flips it in the
// popup's working copy.
class PushConfigTableView : public ListTableView
{
public:
    // The switches are read and flipped through the string, which outlives the table; the rows
    // are its indexes, and its length never changes.
    static PushConfigTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                       CCNode* parent, std::string* switches);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

private:
    std::string* m_switches = nullptr;
};
