#pragma once

#include "scene/extensions/CCScrollViewDelegate.h"

class CCTableView;
class CCTableViewCell;

// Hears a table view's scrolling and what happens to its cells.
class CCTableViewDelegate : public CCScrollViewDelegate
{
public:
    // A cell was tapped.
    virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
    // A finger went down on the cell.
    virtual void tableCellHighlight(CCTableView* /*table*/, CCTableViewCell* /*cell*/) {}
    // The pressed cell was released or abandoned.
    virtual void tableCellUnhighlight(CCTableView* /*table*/, CCTableViewCell* /*cell*/) {}
    // The cell is about to leave the container for the free list.
    virtual void tableCellWillRecycle(CCTableView* /*table*/, CCTableViewCell* /*cell*/) {}
};
