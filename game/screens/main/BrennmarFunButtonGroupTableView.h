#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MITableView.h"

class CCNode;

// The horizontal row of HUD function buttons: one cell per function name, each an icon with a
// red counter where the function has one. A tap on a cell opens the function.
class BrennmarFunButtonGroupTableView : public MITableView
{
public:
    static constexpr int kIconTag = 601010;
    static constexpr int kCounterTag = 601030;

    // Horizontal, one item per cell, added to the parent. The visible cell count may be
    // fractional: the last cell shows in part. Autoreleased.
    static BrennmarFunButtonGroupTableView* create(const CCRect& relativeRect, float visibleCellCount,
                                                   int touchPriority, CCNode* parent);

    CCSize cellSizeForTable(CCTableView* table) override;

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

    // The counter a function shows now; 0 draws none.
    static int32_t countFor(const char* name);
    // The feature a function needs unlocked first, or -1.
    static int32_t featureFor(const char* name);

private:
    float m_visibleCells = 1;
};
