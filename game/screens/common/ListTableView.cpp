/*
 * Sizes list rows from a visible row count that may be fractional: a view 400 high with 2.5 rows
 * gets rows of 160.
 */
#include "screens/common/ListTableView.h"

CCSize ListTableView::cellSizeForTable(CCTableView* /*table*/)
{
    const CCSize view = getViewSize();
    return CCSize(view.width, view.height / m_visibleRows);
}

void ListTableView::setUpList(const CCRect& relativeRect, float visibleRows, int touchPriority,
                              CCNode* parent, int itemsPerCell, int selectionMode)
{
    // Zero or less becomes 1, which keeps the division in cellSizeForTable valid.
    m_visibleRows = visibleRows > 0 ? visibleRows : 1;
    setTouchPriority(touchPriority);
    const int whole = static_cast<int>(m_visibleRows);
    // The base takes whole rows: 2.5 passes 2, and 0.5 would cut to 0, so it passes 1.
    initWithParams(relativeRect, whole > 0 ? whole : 1, parent, selectionMode, itemsPerCell, 1, 0);
    parent->addChild(this);
}
