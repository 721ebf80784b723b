#pragma once

#include <functional>

#include "screens/common/ListTableView.h"

// The rows of the help walkthrough: the help icon and a help group's name, one per row. The
// topic list shows a group's topics in the same rows.
class HelpGroupListTableView : public ListTableView
{
public:
    static constexpr int kLabelTag = 6501000;
    // The rows' icon; the popups that show the table load it.
    static constexpr const char* kIcon = "tag_help_small.png";

    // Vertical, one item per row, single selection, added to the parent. Autoreleased.
    static HelpGroupListTableView* create(const CCRect& relativeRect, int visibleRowCount, int touchPriority,
                                          CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

    // What a touched row does with its group or topic.
    void setTouchAction(std::function<void(CCObject* item)> action) { m_touchAction = std::move(action); }

protected:
    virtual int getLabelTag() const { return kLabelTag; }

private:
    std::function<void(CCObject* item)> m_touchAction;
};
