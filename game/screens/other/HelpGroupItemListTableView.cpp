/*
 * Builds the topic list's table with the same settings as its base class; the class created
 * differs, and with it the label tag.
 */
#include "screens/other/HelpGroupItemListTableView.h"

HelpGroupItemListTableView* HelpGroupItemListTableView::create(const CCRect& relativeRect, int visibleRowCount,
                                                               int touchPriority, CCNode* parent)
{
    return place(new HelpGroupItemListTableView(), relativeRect, static_cast<float>(visibleRowCount),
                 touchPriority, parent, 1, 1);
}
