/*
 * Creates the trap table with the same row length as the troop table; filling and touch handling
 * are inherited from BarrackTroopTableView.
 */
#include "screens/city/troops/DefenceCenterTrapTableView.h"

#include "screens/city/troops/TroopSlots.h"

DefenceCenterTrapTableView* DefenceCenterTrapTableView::create(const CCRect& relativeRect, float visibleRows,
                                                               int touchPriority, CCNode* parent)
{
    return place(new DefenceCenterTrapTableView(), relativeRect, visibleRows, touchPriority, parent,
                 TroopSlots::kPerRow);
}
