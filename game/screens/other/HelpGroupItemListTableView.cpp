#include "screens/other/HelpGroupItemListTableView.h"

HelpGroupItemListTableView* HelpGroupItemListTableView::create(const CCRect& relativeRect, int visibleRowCount,
                                                               int touchPriority, CCNode* parent)
{
    auto* table = new HelpGroupItemListTableView();
    table->initTable(relativeRect, visibleRowCount, touchPriority, parent);
    table->autorelease();
    return table;
}
