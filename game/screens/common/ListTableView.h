#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MITableView.h"

// The usual list of the screens: vertical, filled top-down, laid out in and added to its parent,
// each row the view's height over a number of visible rows that may be fractional (a half row
// shows that more lies below). Subclasses build and fill the rows.
class ListTableView : public MITableView
{
public:
    CCSize cellSizeForTable(CCTableView* table) override;

    float getVisibleRows() const { return m_visibleRows; }

protected:
    // Lays the new table out in the parent, which must not be null, and adds it there;
    // autoreleased. The view lays whole rows, at least one.
    template <typename Table>
    static Table* place(Table* table, const CCRect& relativeRect, float visibleRows, int touchPriority,
                        CCNode* parent, int itemsPerCell = 1, int selectionMode = 0)
    {
        table->setUpList(relativeRect, visibleRows, touchPriority, parent, itemsPerCell, selectionMode);
        table->autorelease();
        return table;
    }

    void setUpList(const CCRect& relativeRect, float visibleRows, int touchPriority, CCNode* parent,
                   int itemsPerCell, int selectionMode);

private:
    float m_visibleRows = 1;
};
