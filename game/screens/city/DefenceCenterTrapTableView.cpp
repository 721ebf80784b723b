/*
 * Creates the table in two steps: if setUp fails, the table is released and null returned,
 * otherwise it comes back autoreleased.
 */
#include "screens/city/DefenceCenterTrapTableView.h"

DefenceCenterTrapTableView* DefenceCenterTrapTableView::create(const CCRect& relativeRect, float visibleRows,
                                                               int touchPriority, CCNode* parent)
{
    auto* table = new DefenceCenterTrapTableView();
    if (!table->setUp(relativeRect, visibleRows, touchPriority, parent)) {
        table->release();
        return nullptr;
    }
    table->autorelease();
    return table;
}
