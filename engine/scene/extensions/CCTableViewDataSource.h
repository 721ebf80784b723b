#pragma once

#include "core/math/CCGeometry.h"

class CCTableView;
class CCTableViewCell;

// Supplies a table view's rows: how many, how big, and the node of each.
class CCTableViewDataSource
{
public:
    virtual ~CCTableViewDataSource() = default;
    // Every row the same size unless overridden.
    virtual CCSize tableCellSizeForIndex(CCTableView* table, unsigned int idx)
    {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual CCSize cellSizeForTable(CCTableView* table) = 0;
    // The cell to show for the index: one from CCTableView::dequeueCell, or a new one.
    virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};
